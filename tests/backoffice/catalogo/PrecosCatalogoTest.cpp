/*
 * Checks the catalogue's price arithmetic without a database: the four formulas alone, then the
 * functions run when a price field is left, then a result too large to hold. The middle test is a
 * table: each case's texts become a PrecosCatalogo, the function the case picks changes it in
 * place, and the whole record is compared with the expected one. A field that should have stayed
 * as it was therefore counts as much as a computed one.
 */
#include "backoffice/catalogo/PrecosCatalogo.h"

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::retaguarda;

namespace {

// A null pointer becomes an empty optional, which is how the tables write a field without a value.
// It differs from u"0": a discount of 100 leaves a price of 0, while a cleared discount leaves no
// price at all.
std::optional<Money> m(const char16_t *texto)
{
    if (!texto)
        return std::nullopt;
    return Money::parse(QStringView(texto)).value();
}

std::string mostra(const std::optional<Money> &valor)
{
    return valor ? valor->toPlainText().toStdString() : std::string("NULL");
}

TEST(PrecosCatalogo, PriceMarginAndDiscountFormulasAreExact)
{
    // Cost first, then margin in per cent: 10 + 10 x 35% = 13,5.
    EXPECT_EQ(precoPelaMargem(*m(u"10"), *m(u"35")), *m(u"13,5"));
    EXPECT_EQ(precoPelaMargem(*m(u"3"), *m(u"33,33")), *m(u"3,9999"));
    // Ties go to the even neighbour: 0,00005 to 0,0000 and 0,00015 to 0,0002.
    EXPECT_EQ(precoPelaMargem(*m(u"0,0002"), *m(u"25")), *m(u"0,0002"));
    EXPECT_EQ(precoPelaMargem(*m(u"0,0006"), *m(u"25")), *m(u"0,0008"));
    // The margin is a share of the cost, not of the price: 0,9999 / 3 = 33,33%.
    EXPECT_EQ(margemPeloPreco(*m(u"3"), *m(u"3,9999")), m(u"33,33"));
    // A price below the cost gives a negative margin, here -1 / 3 kept to four decimals of a per
    // cent.
    EXPECT_EQ(margemPeloPreco(*m(u"3"), *m(u"2")), m(u"-33,3333"));
    // With a zero cost there is nothing to divide by, so the answer is an empty optional and not a
    // zero margin.
    EXPECT_EQ(margemPeloPreco(Money(), *m(u"2")), std::nullopt);
    // 13,50 x 11,12% = 1,5012, cut to 1,50.
    EXPECT_EQ(precoPeloDesconto(*m(u"13,5"), *m(u"11,12")), *m(u"12"));
    // 12,00 / 13,50 = 88,888...%, cut to 88,88.
    EXPECT_EQ(descontoPeloPreco(*m(u"13,5"), *m(u"12")), m(u"11,12"));
    // 0,57 / 1,00 is 57% exactly: no binary fraction turns it into 56,99.
    EXPECT_EQ(descontoPeloPreco(*m(u"1"), *m(u"0,57")), m(u"43"));
    EXPECT_EQ(descontoPeloPreco(Money(), *m(u"0,57")), std::nullopt);
}

// One row of the table: which field is left, the prices before and after, and the answer expected
// from the function.
struct CasoPrecos
{
    const char *nome;
    enum Saida { CustoProduto, CustoClasse, Venda, Desconto, Promocional } saida;
    // PRECOCUSTO, LUCRO, PRECOVENDA, DESCPROMVISTA, DESCPROMPRAZO, PRECOPROMVISTA, PRECOPROMPRAZO
    const char16_t *antes[7];
    // The fields the function must leave alone are written again here, because all seven are
    // compared.
    const char16_t *depois[7];
    // Expected return value: true when a discount or promotional price is refused and cleared.
    // Rows that leave it out expect false.
    bool descontoInvalido = false;
};

// The reference to an array of exactly seven keeps other lengths from compiling. The values fill
// PrecosCatalogo by position, so its field order and the table's column order must change
// together.
PrecosCatalogo precos(const char16_t *const (&v)[7])
{
    return {m(v[0]), m(v[1]), m(v[2]), m(v[3]), m(v[4]), m(v[5]), m(v[6])};
}

TEST(PrecosCatalogo, LeavingAFieldComputesTheOthersAsTheRegistersDo)
{
    // Two rows depend on cutting to two decimals. 5% of 13,50 is 0,675, cut to 0,67, which leaves
    // 12,83. For 133,33 on 200 the share is 66,665%, cut to 66,66, so the discount is 33,34; 200
    // less 66,68 is 133,32, and that replaces the typed price.
    const CasoPrecos casos[] = {
        {"margin gives the price", CasoPrecos::CustoProduto,
         {u"10", u"35", nullptr, nullptr, nullptr, nullptr, nullptr},
         {u"10", u"35", u"13,5", nullptr, nullptr, nullptr, nullptr}},
        {"product: the price alone does not touch the promotion", CasoPrecos::CustoProduto,
         {u"10", u"35", u"12", u"10", nullptr, u"10,8", nullptr},
         {u"10", u"35", u"13,5", u"10", nullptr, u"10,8", nullptr}},
        {"product: no margin, a price: the margin from it", CasoPrecos::CustoProduto,
         {u"10", u"0", u"15", nullptr, nullptr, nullptr, nullptr},
         {u"10", u"50", u"15", nullptr, nullptr, nullptr, nullptr}},
        {"class: the margin again from the rounded price", CasoPrecos::CustoClasse,
         {u"3", u"33,33", nullptr, nullptr, nullptr, nullptr, nullptr},
         {u"3", u"33,33", u"3,9999", nullptr, nullptr, nullptr, nullptr}},
        {"class: the promotion follows the new price", CasoPrecos::CustoClasse,
         {u"10", u"35", u"12", u"10", u"20", u"10,8", u"9,6"},
         {u"10", u"35", u"13,5", u"10", u"20", u"12,15", u"10,8"}},
        {"sale price: margin and both promotions", CasoPrecos::Venda,
         {u"10", u"35", u"20", u"10", u"25", u"12,15", u"10,125"},
         {u"10", u"100", u"20", u"10", u"25", u"18", u"15"}},
        {"sale price without cost keeps the margin", CasoPrecos::Venda,
         {nullptr, u"35", u"20", nullptr, nullptr, nullptr, nullptr},
         {nullptr, u"35", u"20", nullptr, nullptr, nullptr, nullptr}},
        {"discount of 100 gives a zero price", CasoPrecos::Desconto,
         {nullptr, nullptr, u"13,5", u"100", nullptr, nullptr, nullptr},
         {nullptr, nullptr, u"13,5", u"100", nullptr, u"0", nullptr}},
        {"zero discount clears it and its price", CasoPrecos::Desconto,
         {nullptr, nullptr, u"13,5", u"0", u"5", u"1", u"1"},
         {nullptr, nullptr, u"13,5", nullptr, u"5", nullptr, u"12,83"}},
        {"negative discount is cleared and reported", CasoPrecos::Desconto,
         {nullptr, nullptr, u"13,5", u"10", u"-0,01", nullptr, u"1"},
         {nullptr, nullptr, u"13,5", u"10", nullptr, u"12,15", nullptr}, true},
        {"cash promotional price 12,00 on 13,50", CasoPrecos::Promocional,
         {nullptr, nullptr, u"13,5", nullptr, nullptr, u"12", nullptr},
         {nullptr, nullptr, u"13,5", u"11,12", nullptr, u"12", nullptr}},
        {"credit promotional price 0,57 on 1,00", CasoPrecos::Promocional,
         {nullptr, nullptr, u"1", nullptr, nullptr, nullptr, u"0,57"},
         {nullptr, nullptr, u"1", nullptr, u"43", nullptr, u"0,57"}},
        {"the stored price is the one the cut discount gives back", CasoPrecos::Promocional,
         {nullptr, nullptr, u"200", nullptr, nullptr, u"133,33", nullptr},
         {nullptr, nullptr, u"200", u"33,34", nullptr, u"133,32", nullptr}},
        {"promotional price above the price is refused", CasoPrecos::Promocional,
         {nullptr, nullptr, u"10", u"5", nullptr, u"11", nullptr},
         {nullptr, nullptr, u"10", nullptr, nullptr, nullptr, nullptr}, true},
        {"no sale price: the discount stays and gives the price", CasoPrecos::Promocional,
         {nullptr, nullptr, u"0", u"10", nullptr, u"5", nullptr},
         {nullptr, nullptr, u"0", u"10", nullptr, u"0", nullptr}},
    };
    for (const CasoPrecos &caso : casos) {
        PrecosCatalogo p = precos(caso.antes);
        bool invalido = false;
        switch (caso.saida) {
        // For a product the promotional price stays at 10,8 even when the sale price moves from 12
        // to 13,5.
        case CasoPrecos::CustoProduto: invalido = saiCustoOuMargem(p, CadastroPrecos::Produto); break;
        // For a price class the same change carries on to the promotion: 13,5 less 10% is 12,15
        // and less 20% is 10,8.
        case CasoPrecos::CustoClasse: invalido = saiCustoOuMargem(p, CadastroPrecos::ClassePrecos); break;
        // A new sale price works backwards to the margin, 20 over a cost of 10 being 100%, and
        // forwards to both promotional prices.
        case CasoPrecos::Venda: invalido = saiPrecoVenda(p); break;
        case CasoPrecos::Desconto: invalido = saiDesconto(p); break;
        case CasoPrecos::Promocional: invalido = saiPrecoPromocional(p); break;
        }
        const PrecosCatalogo esperado = precos(caso.depois);
        EXPECT_EQ(invalido, caso.descontoInvalido) << caso.nome;
        EXPECT_EQ(p, esperado) << caso.nome << ": " << mostra(p.PRECOCUSTO) << " " << mostra(p.LUCRO) << " "
                               << mostra(p.PRECOVENDA) << " " << mostra(p.DESCPROMVISTA) << " "
                               << mostra(p.DESCPROMPRAZO) << " " << mostra(p.PRECOPROMVISTA) << " "
                               << mostra(p.PRECOPROMPRAZO);
    }
}

TEST(PrecosCatalogo, AResultOutOfRangeLeavesThePricesAsTheyWere)
{
    // The cost is half the int64_t range and a margin of 500% makes the price six times the cost,
    // about three times INT64_MAX.
    PrecosCatalogo p{Money::fromRaw(INT64_MAX / 2), m(u"500"), m(u"1"), std::nullopt, std::nullopt, std::nullopt,
                     std::nullopt};
    const PrecosCatalogo antes = p;
    // False says only that no discount was refused; the overflow is not reported through this
    // value, and the old price of 1 stays.
    EXPECT_FALSE(saiCustoOuMargem(p, CadastroPrecos::Produto));
    EXPECT_EQ(p, antes);
}

} // namespace
