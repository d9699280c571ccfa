#pragma once

class QDialog;

namespace dolvero::pos {

// What the cheque and card forms share over the sale screen's payment page.

// A small borderless window over the payment page: 390 x 150 at (25, 170)
// of the screen.
void abrePorCimaDoPagamento(QDialog &form);

// The sale screen's amount received (Label12): its cash field, the cheques
// and the cards.
void mostraValorRecebido();

} // namespace dolvero::pos
