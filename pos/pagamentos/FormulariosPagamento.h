#pragma once

namespace dolvero::pos {

// Registers the payment forms the sale screen opens by their class names:
// TSelClientes, TFormasPag, TFormaPagamento, TPagPersonalizado, TDescontos,
// TCheque and TCartao, each made over the program's data module. A class
// that has a form registered already (by a test, say) keeps it.
void RegistraFormulariosPagamento();

} // namespace dolvero::pos
