/*
 * Registers five catalogue forms with one template call per form class, so that callers need just
 * the plain function of the header and not the headers of the forms themselves.
 */
#include "backoffice/catalogo/RegistrosCatalogo.h"

#include "backoffice/catalogo/TFrmClassePrecos.h"
#include "backoffice/catalogo/TLaboratorios.h"
#include "backoffice/catalogo/TMateriaPrima.h"
#include "backoffice/catalogo/TSecao.h"
#include "backoffice/catalogo/TSubSecao.h"
#include "backoffice/data/FormularioDoModulo.h"

namespace dolvero::retaguarda {

void registraRegistrosCatalogo()
{
    registraFormularioDoModulo<TSecao>();
    registraFormularioDoModulo<TSubSecao>();
    registraFormularioDoModulo<TFrmClassePrecos>();
    registraFormularioDoModulo<TLaboratorios>();
    registraFormularioDoModulo<TMateriaPrima>();
}

} // namespace dolvero::retaguarda
