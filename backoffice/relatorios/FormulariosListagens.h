#pragma once

namespace dolvero::retaguarda {

// Registers the listings, the purchase suggestion, the customers' debts and
// the stock report, which the main window's Relatórios items open.
void registraFormulariosListagens();

} // namespace dolvero::retaguarda
