#include "backoffice/catalogo/FormulariosCatalogo.h"

#include "backoffice/catalogo/TCadProduto.h"
#include "backoffice/catalogo/TFrmClassePrecos.h"
#include "backoffice/catalogo/TLaboratorios.h"
#include "backoffice/catalogo/TMateriaPrima.h"
#include "backoffice/catalogo/TPesqProdutos.h"
#include "backoffice/catalogo/TSecao.h"
#include "backoffice/catalogo/TSubSecao.h"
#include "backoffice/data/FormularioDoModulo.h"

namespace dolvero::retaguarda {

void registraFormulariosCatalogo()
{
    registraFormularioDoModulo<TCadProduto>();
    registraFormularioDoModulo<TPesqProdutos>();
    registraFormularioDoModulo<TSecao>();
    registraFormularioDoModulo<TSubSecao>();
    registraFormularioDoModulo<TFrmClassePrecos>();
    registraFormularioDoModulo<TLaboratorios>();
    registraFormularioDoModulo<TMateriaPrima>();
}

} // namespace dolvero::retaguarda
