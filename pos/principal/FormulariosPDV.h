#pragma once

namespace dolvero::pos {

// Registers every form the point of sale opens by its class name, so that
// ChamaFormulario finds it: the sale screen's own (RegistraFormulariosVenda),
// the payment, receipt and delivery forms, the terminal settings, the till
// forms, the benefit-programme forms and the cashier menu (TFrmMenu). Once
// in the program's life, before the sale screen is made; a class that has a
// form registered already (by a test, say) keeps it.
void RegistraFormulariosPDV();

} // namespace dolvero::pos
