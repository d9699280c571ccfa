/*
 * Works out discounts and surcharges from their arguments alone, with no state kept between calls.
 * A typed final value goes first through valorFinal, which turns it into a kind and an amount;
 * ajuste then checks an amount and gives the adjustment and what is left to pay. A refusal comes
 * back as text in the result's first field, with the amounts left at zero, so callers must look at
 * that text before using them.
 */
#include "pos/pagamentos/CalculoDesconto.h"

#include "common/texto/SaleScreenText.h"

namespace dolvero::pos {

using text::salescreen::TruncaValor;

const QString CalculoDesconto::Negativo = QStringLiteral("O valor do desconto ou acréscimo não pode ser negativo!!!");
const QString CalculoDesconto::MaiorQueVenda = QStringLiteral("O valor do desconto deve ser menor que o valor da venda!!!");
const QString CalculoDesconto::MaiorQueDevido = QStringLiteral("O valor do desconto deve ser menor que o valor devido!!!");
const QString CalculoDesconto::MaiorQueProduto =
    QStringLiteral("O valor do desconto deve ser menor que o valor do produto!!!");
const QString CalculoDesconto::PercentualAte100 =
    QStringLiteral("O valor do desconto por porcentagem deve ser menor que 100%!!!");
const QString CalculoDesconto::PagarNaoPositivo = QStringLiteral("O valor a pagar deve ser maior que zero!!!");
const QString CalculoDesconto::PagarMaiorQueProduto =
    QStringLiteral("O valor a pagar não pode ser maior que o valor do Produto!!!");

namespace {

// Raw money counts ten-thousandths: 1000000 is 100.0000, and the 100 below is 0.0100.
const Money Cem = Money::fromRaw(100 * 10000);
const Money Centavo = Money::fromRaw(100);

} // namespace

// For example, 10% of 33.35 is 3.3350 to four decimals, and 3.34 once brought to the cent.
Money CalculoDesconto::percentual(Money percentual, Money base)
{
    // percentage x base / 100 to four decimals, then to the cent.
    return TruncaValor(base.mulDiv(percentual.raw(), Cem.raw(), Rounding::HalfEven));
}

CalculoDesconto::Ajuste CalculoDesconto::ajuste(Modo modo, Tipo tipo, Money valor, Money base)
{
    if (valor < Money())
        return {Negativo, {}, {}};
    if (tipo == Tipo::DescontoPercentual && valor >= Cem)
        return {PercentualAte100, {}, {}};
    // Item mode leaves early because its discount stays positive: 10% on 50.00 gives 5.00 and
    // 45.00 to pay, where a sale would give -5.00 and the same 45.00.
    if (modo == Modo::Item) {
        if (tipo == Tipo::DescontoReais && valor >= base)
            return {MaiorQueProduto, {}, {}};
        const Money desconto = tipo == Tipo::DescontoPercentual ? percentual(valor, base) : valor;
        return {{}, desconto, base - desconto};
    }
    if (tipo == Tipo::DescontoReais && valor >= base)
        return {modo == Modo::Venda ? MaiorQueVenda : MaiorQueDevido, {}, {}};
    // Starts at zero, so Nenhum leaves the base unchanged.
    Money ajuste;
    switch (tipo) {
    case Tipo::DescontoReais:
        ajuste = -valor;
        break;
    case Tipo::DescontoPercentual:
        ajuste = -percentual(valor, base);
        break;
    case Tipo::AcrescimoReais:
        ajuste = valor;
        break;
    case Tipo::AcrescimoPercentual:
        ajuste = percentual(valor, base);
        break;
    case Tipo::Nenhum:
        break;
    }
    return {{}, ajuste, base + ajuste};
}

CalculoDesconto::ValorFinal CalculoDesconto::valorFinal(Modo modo, Money final, Money base, Money valorDeVenda)
{
    // An item is paid in cents, as its row keeps it.
    const Money f = modo == Modo::Item ? TruncaValor(final) : final;
    // Tested after the rounding: an item's 0.004 has become 0.00 and is refused.
    if (f <= Money())
        return {PagarNaoPositivo, Tipo::DescontoReais, {}};
    if (modo == Modo::Item && f > base)
        return {PagarMaiorQueProduto, Tipo::DescontoReais, {}};
    // With a list value of 10.00 and a sale value of 9.00, typing 9.00 gives a discount of zero,
    // not 1.00.
    if (modo == Modo::Item && f == valorDeVenda)
        return {{}, Tipo::DescontoReais, Money()};
    // Against a base of 80.00, 72.50 becomes a discount of 7.50 and 85.00 a surcharge of 5.00; an
    // equal value is a discount of zero.
    if (base >= f)
        return {{}, Tipo::DescontoReais, base - f};
    return {{}, Tipo::AcrescimoReais, f - base};
}

bool CalculoDesconto::exigeSenhaItem(Money desconto, Money maximo, Money valorLista, Money valorDeVenda, bool aPrazo)
{
    if (desconto == Money())
        return false;
    // A maximum of zero means no limit is set. With 5.00, a discount of 5.01 still passes and 5.02
    // goes beyond it.
    const bool alemDoMaximo = maximo != Money() && desconto - maximo > Centavo;
    // With a list value of 100.00 and a sale value of 95.00, a discount of 5.00 asks for nothing,
    // while 6.00 in a credit sale asks for the password.
    return (aPrazo || alemDoMaximo) && desconto > valorLista - valorDeVenda;
}

} // namespace dolvero::pos
