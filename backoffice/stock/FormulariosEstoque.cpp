/*
 * Registers three stock windows by their class through registraFormularioDoModulo, in one call; a
 * stock window left out of this list is not registered by it.
 */
#include "backoffice/stock/FormulariosEstoque.h"

#include "backoffice/data/FormularioDoModulo.h"
#include "backoffice/stock/TFrmAuxCompras.h"
#include "backoffice/stock/TAlteraEstoque.h"
#include "backoffice/stock/TFrmInventarioInicial.h"
#include "backoffice/stock/TTransfCCusto.h"

namespace dolvero::retaguarda {

void registraFormulariosEstoque()
{
    registraFormularioDoModulo<TTransfCCusto>();
    registraFormularioDoModulo<TFrmInventarioInicial>();
    registraFormularioDoModulo<TFrmAuxCompras>();
}

} // namespace dolvero::retaguarda
