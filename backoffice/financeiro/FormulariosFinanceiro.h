#pragma once

#include <span>

namespace dolvero::retaguarda {

struct CadastroDoMenu;

// Registers the finance forms: the payment methods, ledger items, accounts,
// card brands, received cheques and income and expenses.
void registraFormulariosFinanceiro();

// The registers of accounts and card brands, with their items of the menu
// "Cadastro".
std::span<const CadastroDoMenu> cadastrosFinanceiro();

} // namespace dolvero::retaguarda
