#pragma once

namespace dolvero::pos {

// Registers the forms that the sale screen opens by their class names
// (TPesqProdutos, TSelVendedor, TLancManual, the payment forms of
// pos/pagamentos) and the till closing report of
// the cashier menu (TFechaCaixa), each made over the program's data module,
// so that ChamaFormulario finds them. Once in the program's
// life, when the sale screen is first created; a class that has a form
// registered already keeps it.
void RegistraFormulariosVenda();

} // namespace dolvero::pos
