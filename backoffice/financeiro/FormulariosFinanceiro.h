#pragma once

namespace dolvero::retaguarda {

// Registers the finance forms: the payment methods, ledger items, accounts,
// card brands, received cheques and income and expenses.
void registraFormulariosFinanceiro();

} // namespace dolvero::retaguarda
