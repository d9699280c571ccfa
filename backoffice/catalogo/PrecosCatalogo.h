#pragma once

#include "common/dinheiro/Money.h"

#include <optional>

namespace dolvero {
class Consulta;
}

namespace dolvero::retaguarda {

// The prices of a product or of a price class as the registers edit them:
// the same column names in PRODUTOS and CLASSEPRECOS. A NULL column is an
// empty optional and counts as zero in the arithmetic. Percentages (LUCRO
// and the two promotional discounts) are kept with four decimals like money.
struct PrecosCatalogo
{
    std::optional<Money> PRECOCUSTO;
    std::optional<Money> LUCRO;
    std::optional<Money> PRECOVENDA;
    std::optional<Money> DESCPROMVISTA;
    std::optional<Money> DESCPROMPRAZO;
    std::optional<Money> PRECOPROMVISTA;
    std::optional<Money> PRECOPROMPRAZO;

    friend bool operator==(const PrecosCatalogo &, const PrecosCatalogo &) = default;

    // The columns of the current row of a dataset that has them all.
    static PrecosCatalogo deLinha(const Consulta &consulta);
    // Writes into the row being edited the columns that differ from it.
    void gravaEm(Consulta &consulta) const;
};

// Which register edits the prices: the price class, after computing the
// price from the margin, always recomputes the margin from that price.
enum class CadastroPrecos { Produto, ClassePrecos };

// Sale price from cost and margin: PRECOCUSTO + PRECOCUSTO x LUCRO / 100,
// rounded to four decimals, ties to even.
Money precoPelaMargem(Money custo, Money lucro);
// Margin from cost and sale price: (PRECOVENDA - PRECOCUSTO) x 100 / PRECOCUSTO,
// rounded to four decimals, ties to even; nothing when the cost is zero.
std::optional<Money> margemPeloPreco(Money custo, Money venda);
// Promotional price of a discount: PRECOVENDA - TruncaValor(PRECOVENDA x
// desconto / 100), the product cut to two decimals.
Money precoPeloDesconto(Money venda, Money desconto);
// Discount of a promotional price: 100 - TruncaValor(promocional / PRECOVENDA
// x 100), the ratio cut to two decimals; nothing when the sale price is zero.
std::optional<Money> descontoPeloPreco(Money venda, Money promocional);

// What the registers compute when a price field is left. Each acts on the
// prices of the row being edited; the caller writes them back. A result that
// does not fit is not written: the prices stay as they were.

// Leaving the cost or the margin. Product: with a margin the price is
// computed from it; without one but with a price, the margin from the price.
// Price class: the price from a margin, then, whenever a price exists, all of
// saiPrecoVenda (the margin from the rounded price and the promotions).
// Returns whether a discount was negative (see saiDesconto).
bool saiCustoOuMargem(PrecosCatalogo &precos, CadastroPrecos cadastro);
// Leaving the sale price (or the Farmácia Popular price): the margin from the
// price when there is a cost, then the promotions (saiDesconto).
bool saiPrecoVenda(PrecosCatalogo &precos);
// Leaving a promotional discount: for cash and for credit, a discount above
// zero gives its promotional price; a zero, empty or negative one clears the
// discount and its price. Returns whether a discount was negative: the form
// then shows MensagemDescontoInvalido.
bool saiDesconto(PrecosCatalogo &precos);
// Leaving a promotional price: a price that is not zero gives its discount
// (when there is a sale price to divide by), then saiDesconto, so the stored
// promotional price is the one the cut discount gives back.
bool saiPrecoPromocional(PrecosCatalogo &precos);

inline const QString MensagemDescontoInvalido = QStringLiteral("Valor de desconto inválido!!!");

// One of the routines above for a register (saiCustoOuMargem with the
// register bound): true when a discount was negative.
using RegraPrecos = bool (*)(PrecosCatalogo &);

// What a register does when a price field is left: on the row being edited,
// the rule on its prices, written back to the row, and
// MensagemDescontoInvalido shown when a discount was negative. Nothing while
// the row is browsed. Returns whether the row was being edited.
bool saiCampoPreco(Consulta &consulta, RegraPrecos regra);

} // namespace dolvero::retaguarda
