#pragma once

#include "common/dinheiro/Money.h"

#include <QString>

namespace dolvero::pos {

// The arithmetic of the discount form (TDescontos): one adjustment of an
// amount, a discount or a surcharge, typed in reais, as a percentage or as
// the final value the customer pays. Every amount is exact money; a
// percentage of an amount is the product to four decimals brought to the
// cent by TruncaValor (halves away from zero).
//
// In item mode the values are those of the item to the cent, as its row
// keeps them: the list value (PRECOVENDA x quantity) and the value at the
// sale's prices, each brought to the cent; a final value typed is taken to
// the cent before it is compared with them.
class CalculoDesconto
{
public:
    enum class Modo { Venda = 1, Recebimento = 2, Item = 4 };
    // 0 until chosen.
    enum class Tipo { Nenhum = 0, DescontoReais = 1, DescontoPercentual = 2, AcrescimoReais = 3, AcrescimoPercentual = 4 };

    static const QString Negativo;            // "O valor do desconto ou acréscimo não pode ser negativo!!!"
    static const QString MaiorQueVenda;       // "O valor do desconto deve ser menor que o valor da venda!!!"
    static const QString MaiorQueDevido;      // "... menor que o valor devido!!!" (receipt)
    static const QString MaiorQueProduto;     // "... menor que o valor do produto!!!" (item)
    static const QString PercentualAte100;    // "O valor do desconto por porcentagem deve ser menor que 100%!!!"
    static const QString PagarNaoPositivo;    // "O valor a pagar deve ser maior que zero!!!"
    static const QString PagarMaiorQueProduto; // "O valor a pagar não pode ser maior que o valor do Produto!!!"

    // The adjustment of a value typed for a kind: in the sale and receipt
    // modes negative for a discount and positive for a surcharge, in item
    // mode the discount as a positive amount. `base` is the sale total, the
    // receipt's base or the item's list value.
    struct Ajuste
    {
        QString recusa; // the refusal; the adjustment stays as it was
        Money ajuste;
        Money aPagar;   // what is left to pay: base + adjustment (item: base - discount)
    };
    static Ajuste ajuste(Modo modo, Tipo tipo, Money valor, Money base);

    // The final value typed, turned into a kind and a value that `ajuste`
    // then works out. In item mode a final value equal to the value at the
    // sale's prices is no discount of the operator's (the price list gives
    // it already).
    struct ValorFinal
    {
        QString recusa;
        Tipo tipo = Tipo::DescontoReais;
        Money valor;
    };
    static ValorFinal valorFinal(Modo modo, Money final, Money base, Money valorDeVenda);

    // Whether an item discount needs the manager's password: in a credit
    // sale, or beyond the subclass's maximum by more than one cent, and
    // beyond what the price list already gives (list value less the value
    // at the sale's prices). No discount never does.
    static bool exigeSenhaItem(Money desconto, Money maximo, Money valorLista, Money valorDeVenda, bool aPrazo);

    // A percentage of an amount, to the cent.
    static Money percentual(Money percentual, Money base);
};

} // namespace dolvero::pos
