#pragma once

class QDialog;

namespace dolvero::pos {

// What the cheque and card forms share over the sale screen's payment page.

// A small borderless window over the payment page: 390 x 150 at (25, 170)
// of the screen.
void abrePorCimaDoPagamento(QDialog &form);

} // namespace dolvero::pos
