#pragma once

namespace dolvero::retaguarda {

// Registers the sales, profit, daily takings and commission reports, which
// the Relatórios items of the main window open.
void registraFormulariosVendas();

} // namespace dolvero::retaguarda
