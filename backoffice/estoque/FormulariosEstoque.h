#pragma once

namespace dolvero::retaguarda {

// Registers the stock windows for ChamaFormulario under their class names
// (TAlteraEstoque, TTransfCCusto, TFrmInventarioInicial and the product
// analysis TFrmAuxCompras), each made over the program's data module. A
// class that has a form registered already (by a test, say) keeps it.
void registraFormulariosEstoque();

} // namespace dolvero::retaguarda
