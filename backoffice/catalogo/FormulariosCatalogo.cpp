#include "backoffice/catalogo/FormulariosCatalogo.h"

#include "backoffice/catalogo/TCadProduto.h"
#include "backoffice/catalogo/TPesqProdutos.h"
#include "backoffice/data/FormularioDoModulo.h"

namespace dolvero::retaguarda {

void registraFormulariosCatalogo()
{
    registraFormularioDoModulo<TCadProduto>();
    registraFormularioDoModulo<TPesqProdutos>();
}

} // namespace dolvero::retaguarda
