/*
 * Hands three stock windows to the form registry, one template instantiation per class, so the
 * full definition of each class has to be included here.
 */
#include "backoffice/estoque/FormulariosEstoque.h"

#include "backoffice/dados/FormularioDoModulo.h"
#include "backoffice/estoque/TFrmAuxCompras.h"
#include "backoffice/estoque/TAlteraEstoque.h"
#include "backoffice/estoque/TFrmInventarioInicial.h"
#include "backoffice/estoque/TTransfCCusto.h"

namespace dolvero::retaguarda {

void registraFormulariosEstoque()
{
    registraFormularioDoModulo<TTransfCCusto>();
    registraFormularioDoModulo<TFrmInventarioInicial>();
    registraFormularioDoModulo<TFrmAuxCompras>();
}

} // namespace dolvero::retaguarda
