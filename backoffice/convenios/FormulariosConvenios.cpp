/*
 * Hands the three window classes of the agreements to the module's form registry, one template
 * call per class; a further window needs its include and call here.
 */
#include "backoffice/convenios/FormulariosConvenios.h"

#include "backoffice/convenios/TConvenios.h"
#include "backoffice/convenios/TFrmConsultaRemessa.h"
#include "backoffice/convenios/TGeraRemessaConvenio.h"
#include "backoffice/dados/FormularioDoModulo.h"

namespace dolvero::retaguarda {

void registraFormulariosConvenios()
{
    registraFormularioDoModulo<TConvenios>();
    registraFormularioDoModulo<TGeraRemessaConvenio>();
    registraFormularioDoModulo<TFrmConsultaRemessa>();
}

} // namespace dolvero::retaguarda
