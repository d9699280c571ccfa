#pragma once

namespace dolvero::pos {

// Registers the sale screen's own forms by their class names (TPesqProdutos,
// TSelVendedor, TLancManual) and the till closing report of the cashier menu
// (TFechaCaixa), each made over the program's data module, so that
// ChamaFormulario finds them. Once in the program's life, with the program's
// other forms (RegistraFormulariosPDV); a class that has a form registered
// already keeps it.
void RegistraFormulariosVenda();

} // namespace dolvero::pos
