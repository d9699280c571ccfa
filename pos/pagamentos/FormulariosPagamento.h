#pragma once

namespace dolvero::pos {

// Registers the payment forms the sale screen opens by their class names:
// TSelClientes, TFormasPag, TFormaPagamento, TPagPersonalizado, TDescontos,
// TCheque and TCartao, each made over the program's data module. Those that
// write the terminal's rows (the cheque, the card, the instalments and the
// custom plan) are given the terminal of the sale screen that opens them
// (the custom plan that of the instalments form) and hand it their results;
// opened by another window they are refused ("Terminal de venda não
// identificado!!!") and nothing is made. A class that has a form registered
// already (by a test, say) keeps it.
void RegistraFormulariosPagamento();

} // namespace dolvero::pos
