#pragma once

namespace dolvero::pos {

// Registers the forms that the sale screen opens by their class names
// (TPesqProdutos, TSelVendedor, TLancManual), each made over the program's
// data module, so that ChamaFormulario finds them.
void RegistraFormulariosVenda();

} // namespace dolvero::pos
