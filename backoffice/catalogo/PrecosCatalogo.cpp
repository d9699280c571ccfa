/*
 * Keeps cost, margin, sale price and the cash and credit promotions consistent when one of them is
 * edited. saiCampoPreco reads the row into a PrecosCatalogo, applies the rule for the field just
 * left and writes back what changed. The rules work on a copy and assign it at the end, so an
 * exception halfway leaves the caller's prices untouched. Their result says whether a negative
 * discount was found and cleared, not whether they succeeded.
 */
#include "backoffice/catalogo/PrecosCatalogo.h"

#include "common/consulta/Consulta.h"
#include "common/texto/BackOfficeText.h"
#include "common/janelas/DialogHost.h"

#include <stdexcept>

namespace dolvero::retaguarda {

using text::backoffice::TruncaValor;

namespace {

// Raw values count ten-thousandths, so 100.0000 is 1000000; multiplying or dividing by it converts
// between percentages and factors.
constexpr std::int64_t Cem = 100 * 10000; // 100 as a raw four-decimal value

Money valor(const std::optional<Money> &m) { return m.value_or(Money()); }

// a x b / c for raw four-decimal values, c of either sign.
Money razao(Money a, std::int64_t b, std::int64_t c, Rounding regra)
{
    // The sign moves from the divisor to the dividend, which keeps the quotient and gives mulDiv a
    // positive divisor.
    if (c < 0)
        return (-a).mulDiv(b, -c, regra);
    return a.mulDiv(b, c, regra);
}

// A positive discount decides the promotional price. Zero, empty or negative clears both fields,
// and only a negative one returns true.
bool saiDescontoDe(std::optional<Money> &desconto, std::optional<Money> &promocional, Money venda)
{
    if (valor(desconto) > Money()) {
        promocional = precoPeloDesconto(venda, *desconto);
        return false;
    }
    const bool negativo = valor(desconto) < Money();
    desconto.reset();
    promocional.reset();
    return negativo;
}

// An empty or zero promotional price leaves the discount alone, as does a zero sale price, from
// which no percentage can be taken.
void saiPromocionalDe(std::optional<Money> &desconto, const std::optional<Money> &promocional, Money venda)
{
    if (valor(promocional) == Money())
        return;
    if (const auto calculado = descontoPeloPreco(venda, *promocional))
        desconto = calculado;
}

} // namespace

PrecosCatalogo PrecosCatalogo::deLinha(const Consulta &consulta)
{
    const auto le = [&](const char *coluna) { return fb::toMoney(consulta.campo(QLatin1String(coluna))); };
    return {le("PRECOCUSTO"),    le("LUCRO"),          le("PRECOVENDA"),    le("DESCPROMVISTA"),
            le("DESCPROMPRAZO"), le("PRECOPROMVISTA"), le("PRECOPROMPRAZO")};
}

// The row is read again to compare, so only columns whose value differs are set; a value that was
// cleared is written as an empty fb::Value.
void PrecosCatalogo::gravaEm(Consulta &consulta) const
{
    const PrecosCatalogo antes = deLinha(consulta);
    const auto grava = [&](const char *coluna, const std::optional<Money> &novo, const std::optional<Money> &velho) {
        if (novo != velho)
            consulta.setCampo(QLatin1String(coluna), novo ? fb::toValue(*novo) : fb::Value{});
    };
    grava("PRECOCUSTO", PRECOCUSTO, antes.PRECOCUSTO);
    grava("LUCRO", LUCRO, antes.LUCRO);
    grava("PRECOVENDA", PRECOVENDA, antes.PRECOVENDA);
    grava("DESCPROMVISTA", DESCPROMVISTA, antes.DESCPROMVISTA);
    grava("DESCPROMPRAZO", DESCPROMPRAZO, antes.DESCPROMPRAZO);
    grava("PRECOPROMVISTA", PRECOPROMVISTA, antes.PRECOPROMVISTA);
    grava("PRECOPROMPRAZO", PRECOPROMPRAZO, antes.PRECOPROMPRAZO);
}

// A cost of 10.00 with a margin of 25 gives 10.00 + 2.50 = 12.50.
Money precoPelaMargem(Money custo, Money lucro)
{
    return custo + custo.mulDiv(lucro.raw(), Cem, Rounding::HalfEven);
}

// The margin is a percentage of the cost, so a zero cost has none and callers keep the margin they
// had.
std::optional<Money> margemPeloPreco(Money custo, Money venda)
{
    if (custo == Money())
        return std::nullopt;
    return razao(venda - custo, Cem, custo.raw(), Rounding::HalfEven);
}

// For 9.99 with 15% the discount is 1.4985, cut to 1.49, and the price is 8.50.
Money precoPeloDesconto(Money venda, Money desconto)
{
    // The exact product cut to four decimals and then to two is the exact
    // product cut to two.
    return venda - TruncaValor(venda.mulDiv(desconto.raw(), Cem, Rounding::TowardZero));
}

// The percentage kept is cut to two decimals before the subtraction: 333.33 out of 1000.00 is
// 33.33%, a discount of 66.67.
std::optional<Money> descontoPeloPreco(Money venda, Money promocional)
{
    if (venda == Money())
        return std::nullopt;
    return Money::fromRaw(Cem) - TruncaValor(razao(promocional, Cem, venda.raw(), Rounding::TowardZero));
}

// A margin other than zero wins and sets the sale price; without one, the product register derives
// the margin from the price. Price classes go on through saiPrecoVenda, which also renews the
// promotions; for a product these stay as they are here.
bool saiCustoOuMargem(PrecosCatalogo &precos, CadastroPrecos cadastro)
{
    PrecosCatalogo novos = precos;
    try {
        const Money custo = valor(novos.PRECOCUSTO);
        if (valor(novos.LUCRO) != Money()) {
            novos.PRECOVENDA = precoPelaMargem(custo, *novos.LUCRO);
        } else if (cadastro == CadastroPrecos::Produto && valor(novos.PRECOVENDA) != Money()) {
            if (const auto margem = margemPeloPreco(custo, *novos.PRECOVENDA))
                novos.LUCRO = margem;
        }
        bool negativo = false;
        if (cadastro == CadastroPrecos::ClassePrecos && valor(novos.PRECOVENDA) != Money())
            negativo = saiPrecoVenda(novos);
        precos = novos;
        return negativo;
    } catch (const std::overflow_error &) {
        return false; // a value out of range changes nothing
    }
}

bool saiPrecoVenda(PrecosCatalogo &precos)
{
    PrecosCatalogo novos = precos;
    try {
        if (const auto margem = margemPeloPreco(valor(novos.PRECOCUSTO), valor(novos.PRECOVENDA)))
            novos.LUCRO = margem;
        const bool negativo = saiDesconto(novos);
        precos = novos;
        return negativo;
    } catch (const std::overflow_error &) {
        return false;
    }
}

// Both promotions are worked out before the results are joined, so a negative cash discount does
// not keep the credit one from being updated. An overflow passes to the caller.
bool saiDesconto(PrecosCatalogo &precos)
{
    PrecosCatalogo novos = precos;
    const Money venda = valor(novos.PRECOVENDA);
    const bool vista = saiDescontoDe(novos.DESCPROMVISTA, novos.PRECOPROMVISTA, venda);
    const bool prazo = saiDescontoDe(novos.DESCPROMPRAZO, novos.PRECOPROMPRAZO, venda);
    precos = novos;
    return vista || prazo;
}

// The typed price becomes a discount, and saiDesconto then recomputes the price from it: 333.33 on
// 1000.00 gives 66.67% and returns as 333.30. A price above the sale price makes the discount
// negative, and both are cleared.
bool saiPrecoPromocional(PrecosCatalogo &precos)
{
    PrecosCatalogo novos = precos;
    const Money venda = valor(novos.PRECOVENDA);
    saiPromocionalDe(novos.DESCPROMVISTA, novos.PRECOPROMVISTA, venda);
    saiPromocionalDe(novos.DESCPROMPRAZO, novos.PRECOPROMPRAZO, venda);
    const bool negativo = saiDesconto(novos);
    precos = novos;
    return negativo;
}

// Outside editing nothing is read or written and the result is false. The notice comes after the
// write, when the record already holds the cleared discount; the result is true then too.
bool saiCampoPreco(Consulta &consulta, RegraPrecos regra)
{
    if (!consulta.editando())
        return false;
    PrecosCatalogo precos = PrecosCatalogo::deLinha(consulta);
    const bool descontoNegativo = regra(precos);
    precos.gravaEm(consulta);
    if (descontoNegativo)
        showNotice(MensagemDescontoInvalido);
    return true;
}

} // namespace dolvero::retaguarda
