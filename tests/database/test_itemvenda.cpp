/*
 * Writes items into a sale through writeItem and checks what comes back from the terminal's
 * working table, AUXVENDAS. Each test makes its own shop database, fills it with seedCatalogue,
 * builds ItemWrite values and writes them, then reads the rows with workRows and compares them as
 * text through priced. The seed has to be committed before the first write, because prices,
 * discounts and customers are looked up in the database. Expected values are worked out by hand
 * from the seeded prices, so a change in seedCatalogue changes the expectations of several tests
 * at once. Refused writes go through refusal inside an open transaction, which is then committed
 * to show that nothing was left behind.
 */
#include "common/fb/FbError.h"
#include "common/fb/Transaction.h"
#include "tests/database/SaleTestHelpers.h"
#include "tests/support/DbTestHelpers.h"
#include "tests/support/ShopDatabase.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace dolvero;
using namespace dolvero::fb;
using namespace dolvero::test;

namespace {

// Priced at 12.35 in the seed, so that 10% is 1.235 and the cut to whole cents shows in the
// results.
const QString kDipirona = QStringLiteral("7891000100103");

// The shop's catalogue for item writes: a cash discount of 10% for the
// company; products of subclass 1 with and without promotions; two weighed
// products; customer 5 with its own subclass discounts, customer 6 of an
// agreement with the agreement's subclass discount.
void seedCatalogue(Attachment &att)
{
    // All seed rows share this transaction and become visible together at the commit. Without the
    // commit, the transactions in which the tests write and read would find an empty catalogue.
    Transaction tra(att);
    const auto run = [&](const QString &sql, const std::vector<Value> &params = {}) { att.execute(tra, sql, params); };
    // An UPDATE adds no row, so this counts on a new shop database already having its PADRAO row.
    // There is no WHERE: the settings hold for the whole company.
    run(QStringLiteral("UPDATE PADRAO SET DESCONTO = 10, EXIBEDESCONTOPRODUTOPESAGEM = 'N'"));
    run(QStringLiteral("INSERT INTO SUBSECAO (CODIGO, NOME) VALUES (1, 'GENERICOS')"));
    // The rate of 18 with a base of 50 is seeded for the check that the sale row carries 9.0000,
    // the rate over the reduced base. The auxiliary code DIP500 is there for the lookup typed in
    // small letters.
    run(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, CODIGOAUXILIAR, PRODUTO, APRESENTACAO, UNIDADE, PRECOVENDA, "
                       "SUBSECAO, TRIBUTACAO, ALIQUOTA, BASECALCULO) VALUES (?, 'DIP500', 'DIPIRONA', '500 MG', 'CX', "
                       "12.35, 1, ?, 18, 50)"),
        {kDipirona, utf8("Base de Cálculo Reduzida")});
    // Promotions by price, and a credit promotion recorded as a percentage alone.
    run(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, PRECOVENDA, PRECOPROMVISTA, PRECOPROMPRAZO, SUBSECAO) "
                       "VALUES ('PROMO1', 'VITAMINA C', 10, 8, 9, 1)"));
    // PRECOPROMPRAZO stays null and only the percentage is given: a credit sale must work out
    // 10.00 less 15%, which is 8.50. Nothing is recorded for cash, so a cash sale falls back to
    // the company's 10% and gives 9.00.
    run(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, PRECOVENDA, DESCPROMPRAZO, SUBSECAO) "
                       "VALUES ('PROMO2', 'PROTETOR', 10, 15, 1)"));
    // The zero price is deliberate: the refusal test needs a product that exists but cannot be
    // sold.
    run(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, PRECOVENDA) VALUES ('SEMPRECO', 'BRINDE', 0)"));
    // Weighed products: one at its sale price, one whose promotion the scale prints.
    run(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, UNIDADE, PRECOVENDA) VALUES ('2000010', 'ALGODAO', 'KG', 9.99)"));
    // No promotion period is given, and the label test expects the promotion to count all the
    // same. The price of 16 a kilo turns a label of 8.00 into 0.500 kg, where the sale price of 20
    // would give 0.400 kg.
    run(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, UNIDADE, PRECOVENDA, PRECOPROMVISTA, PRECOPROMPRAZO) "
                       "VALUES ('2000020', 'GAZE', 'KG', 20, 16, 16)"));
    run(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (5, 'MARIA')"));
    // Cash and credit percentages differ on purpose: 20% beats the company's 10% on a cash sale,
    // while 5% is less than PROMO1's credit promotion.
    run(QStringLiteral("INSERT INTO DESCONTOCLIENTESUBSECAO (CODIGOCLIENTE, SUBSECAO, DESCONTOVISTA, DESCONTOPRAZO) "
                       "VALUES (5, 1, 20, 5)"));
    run(QStringLiteral("INSERT INTO CONVENIOS (CODIGO, CODIGOINTERNO, NOME) VALUES (2, 2, 'EMPRESA')"));
    // This customer has no discount row of his own, so whatever he gets on subclass 1 comes
    // through agreement 2.
    run(QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, CONVENIOS) VALUES (6, 'JOSE', 2)"));
    // A cash discount of 0 means none: the cash sale of customer 6 then gets the company's 10%,
    // not a price without discount.
    run(QStringLiteral("INSERT INTO DESCONTOCONVENIOSUBSECAO (CONVENIO, SUBSECAO, DESCONTOVISTA, DESCONTOPRAZO, BLOQUEADA) "
                       "VALUES (2, 1, 0, 12, 'N')"));
    tra.commit();
}

// The terminal's rows in the order they were written.
std::vector<Row> workRows(Attachment &att, std::int64_t terminal = 1)
{
    // SEQUENCIAL grows with each new row, so the last element is the newest write. Tests that
    // leave the terminal out of their ItemWrite read it back here as terminal 1.
    return queryAlone(att, QStringLiteral("SELECT * FROM AUXVENDAS WHERE CAIXA = ? ORDER BY SEQUENCIAL"), {terminal});
}

// The text keeps the decimals of the column, as in "3.000" or "12.3500", so comparing it checks
// the scale of the stored value as well as its amount.
std::string columnDecimal(const Row &row, const char *column)
{
    return decimalText(row.numeric(QString::fromLatin1(column)));
}

// The priced columns of a row: "code qty unit subtotal discount total".
std::string priced(const Row &row)
{
    // The unit price is the list price before any discount, while subtotal, discount and total are
    // for the whole quantity. Three units at 12.35 with 1.23 off each read "3.000 12.3500 37.05
    // 3.69 33.36" after the code.
    return row.string(QStringLiteral("CODIGOPRODUTO")).toStdString() + " " + columnDecimal(row, "QUANTIDADE") + " "
        + columnDecimal(row, "VALORUNITARIO") + " " + columnDecimal(row, "SUBTOTAL") + " "
        + columnDecimal(row, "DESCONTO") + " " + columnDecimal(row, "VALORTOTAL");
}

// The date comes from the server, because rows are dated there and the clock of the machine
// running the tests may differ. RDB$DATABASE has exactly one row, so front() has something to
// return.
QDate todayOnServer(Attachment &att)
{
    return *queryAlone(att, QStringLiteral("SELECT CURRENT_DATE FROM RDB$DATABASE")).front().date(QStringLiteral("CURRENT_DATE"));
}

/* ------------------------------------------------------------------------ */
/* New items                                                                */
/* ------------------------------------------------------------------------ */

TEST(ItemWrite, NewItemsArePricedBySaleTypeCustomerPromotionAndLabel)
{
    struct Case
    {
        const char *what;
        // The item number is left unset here: the loop below gives each case the next one.
        ItemWrite write;
        const char *expected; // code, quantity, list price, subtotal, discount, total
    };
    // Takes whole units and multiplies by 1000, since quantities are held in thousandths: 3
    // becomes 3.000.
    const auto item = [](QString code, std::int64_t qty, std::int64_t tipo) {
        ItemWrite w;
        w.codigo = code;
        w.quantidade = thousandths(qty * 1000);
        w.tipoVenda = tipo;
        return w;
    };
    // The ItemWrite is taken by value, so the helpers can be nested around item() inside the table
    // without changing a shared object.
    const auto withCustomer = [](ItemWrite w, std::int64_t customer) {
        w.codigoCliente = customer;
        return w;
    };
    // The percentage has scale 0, so 15 means 15%, not 0.15.
    const auto withPlan = [](ItemWrite w, std::int64_t percent) {
        w.descontoPersonalizado = Numeric{percent, 0};
        return w;
    };
    // Quantity counts the packages with this label, not kilos. The weight comes from the code: in
    // 2000010012345 the first seven digits are the product and the next five, 01234, are the price
    // of 12.34. The last digit is not part of the amount.
    const auto label = [](const char *code, std::int64_t packages, std::int64_t tipo) {
        ItemWrite w;
        w.codigo = QString::fromLatin1(code);
        w.pesagem = QStringLiteral("Y");
        w.quantidade = thousandths(packages * 1000);
        w.tipoVenda = tipo;
        return w;
    };
    // Discounts are cut to cents per unit and then multiplied: three units of dipirona give 3 x
    // 1.23 = 3.69, whereas 10% of the row's 37.05 would cut to 3.70. Cases of several units
    // therefore tell the two orders of calculation apart, while cases of one unit cannot.
    const Case cases[] = {
        // 12.35 less 10% cut to cents (1.23) = 11.12 a unit.
        {"cash: the sale price less the company's cash discount", item(kDipirona, 3, 1),
         "7891000100103 3.000 12.3500 37.05 3.69 33.36"},
        {"credit: the sale price", item(kDipirona, 3, 2), "7891000100103 3.000 12.3500 37.05 0.00 37.05"},
        {"found by its auxiliary code in any letter case", item(QStringLiteral("dip500"), 1, 2),
         "7891000100103 1.000 12.3500 12.35 0.00 12.35"},
        {"cash promotion price instead of the company's discount", item(QStringLiteral("PROMO1"), 2, 1),
         "PROMO1 2.000 10.0000 20.00 4.00 16.00"},
        {"credit promotion price", item(QStringLiteral("PROMO1"), 2, 2), "PROMO1 2.000 10.0000 20.00 2.00 18.00"},
        {"credit promotion recorded as a percentage alone", item(QStringLiteral("PROMO2"), 1, 2),
         "PROMO2 1.000 10.0000 10.00 1.50 8.50"},
        {"no cash promotion: the company's discount", item(QStringLiteral("PROMO2"), 1, 1),
         "PROMO2 1.000 10.0000 10.00 1.00 9.00"},
        // 20% of 12.35 = 2.47, more than the company's 1.23.
        {"the customer's cash discount for the subclass", withCustomer(item(kDipirona, 1, 1), 5),
         "7891000100103 1.000 12.3500 12.35 2.47 9.88"},
        // 5% of 12.35 = 0.6175, cut to 0.61.
        {"the customer's credit discount for the subclass", withCustomer(item(kDipirona, 1, 2), 5),
         "7891000100103 1.000 12.3500 12.35 0.61 11.74"},
        // 12% of 12.35 = 1.482, cut to 1.48.
        {"the agreement's credit discount for the subclass", withCustomer(item(kDipirona, 1, 2), 6),
         "7891000100103 1.000 12.3500 12.35 1.48 10.87"},
        {"the agreement gives no cash discount: the company's", withCustomer(item(kDipirona, 1, 1), 6),
         "7891000100103 1.000 12.3500 12.35 1.23 11.12"},
        // 5% of 10.00 would be 9.50: the promotion's 9.00 stands, nothing adds up.
        {"the larger of promotion and customer discount", withCustomer(item(QStringLiteral("PROMO1"), 1, 2), 5),
         "PROMO1 1.000 10.0000 10.00 1.00 9.00"},
        // 15% of 12.35 = 1.8525, cut to 1.85.
        {"the custom payment plan's discount", withPlan(item(kDipirona, 1, 2), 15),
         "7891000100103 1.000 12.3500 12.35 1.85 10.50"},
        // 12.34 at 9.99 a kilo is 1.235 kg.
        {"weighed label: the weight from the printed price", label("2000010012345", 1, 2),
         "2000010 1.235 9.9900 12.34 0.00 12.34"},
        {"weighed label typed twice", label("2000010012345", 2, 2), "2000010 2.470 9.9900 24.68 0.00 24.68"},
        // The scale printed 8.00 at the promotion's 16.00 a kilo: 0.500 kg,
        // worth 10.00 at the sale price.
        {"weighed label printed at the promotion price", label("2000020008007", 1, 1),
         "2000020 0.500 20.0000 10.00 2.00 8.00"},
    };

    // Declared before the attachment so that it is destroyed after it: the connection closes while
    // its database still exists.
    test::ShopDatabase db;
    Attachment att = Attachment::connect(db.userParams());
    seedCatalogue(att);

    // The cases all go into one sale of terminal 1 and nothing is deleted between them, so the
    // item number is also the number of rows expected so far.
    std::int64_t itemNumber = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The table is const, so the number is set on a copy.
        ItemWrite w = c.write;
        w.item = ++itemNumber;
        writeItemAlone(att, w);
        const auto rows = workRows(att);
        // Exactly one new row per write. ASSERT ends the test here, because after a missing or
        // extra row, back() would no longer be this case's row and later cases would fail for the
        // wrong reason.
        ASSERT_EQ(rows.size(), std::size_t(itemNumber));
        const Row &row = rows.back();
        EXPECT_EQ(priced(row), c.expected);
        EXPECT_EQ(row.integer(QStringLiteral("ITEM")), itemNumber);
        // What the savings banner and the receipt rely on.
        EXPECT_EQ(*row.money(QStringLiteral("SUBTOTAL")) - *row.money(QStringLiteral("DESCONTO")),
                  *row.money(QStringLiteral("VALORTOTAL")));
    }
}

TEST(ItemWrite, ANewRowCarriesTheProductsDataTheDocumentAndTheServersDate)
{
    test::ShopDatabase db;
    Attachment att = Attachment::connect(db.userParams());
    seedCatalogue(att);

    ItemWrite w;
    w.codigo = kDipirona;
    w.quantidade = thousandths(3000);
    w.item = 4;
    // A terminal other than the default shows that the row is stored under the terminal passed in:
    // reading terminal 7 must find it.
    w.caixa = 7;
    writeItemAlone(att, w);

    const auto rows = workRows(att, 7);
    ASSERT_EQ(rows.size(), 1u);
    const Row &row = rows.front();
    // Name and presentation, two columns of the product, are joined with a space into the row's
    // one description.
    EXPECT_EQ(row.string(QStringLiteral("PRODUTO")), QStringLiteral("DIPIRONA 500 MG"));
    EXPECT_EQ(row.string(QStringLiteral("UNIDADE")), QStringLiteral("CX"));
    EXPECT_EQ(row.string(QStringLiteral("TRIBUTACAO")), utf8("Base de Cálculo Reduzida"));
    EXPECT_EQ(columnDecimal(row, "ALIQUOTA"), "9.0000"); // 18% over half the base
    // Per unit, 12.35 less 1.23. The discount per unit in the next check is the same 1.23 that
    // priced shows multiplied by the quantity.
    EXPECT_EQ(columnDecimal(row, "VALORTOTALUNITARIO"), "11.1200");
    EXPECT_EQ(columnDecimal(row, "DESCONTOUNITARIO"), "1.2300");
    EXPECT_EQ(columnDecimal(row, "ACRESCIMOUNITARIO"), "0.0000");
    // With no discount on the whole sale, this equals the row's total: 3 x 11.12.
    EXPECT_EQ(columnDecimal(row, "VALORITEMAPOSRATEIO"), "33.36");
    EXPECT_EQ(row.string(QStringLiteral("NUMEROSERIE")), QStringLiteral("NAOFISCAL"));
    // The document number is only required to be positive, since its value depends on the
    // database. A null is read as 0 and so fails.
    EXPECT_GT(row.integer(QStringLiteral("NUMEROCOO")).value_or(0), 0);
    // The programs pass the zero date: the row is dated by the server.
    EXPECT_EQ(row.date(QStringLiteral("DATA")), todayOnServer(att));
    EXPECT_EQ(row.date(QStringLiteral("DATAMOVIMENTO")), todayOnServer(att));
}

// A label is paid at its amount: the row is priced with the price per kilo
// the scale worked the weight out from, and a promotion out of its period is
// no price, at the scale or at the checkout.
TEST(ItemWrite, AWeighedLabelIsPaidAtThePriceItsWeightWasWorkedOutFrom)
{
    struct Case
    {
        const char *what;
        // "N" stands for labels printed at a current promotion's price, "Y" for labels printed at
        // the normal price. It decides which price the label's amount is divided by: 10.00 is
        // 0.667 kg at 15.00 but 0.500 kg at 20.00.
        const char *setting; // EXIBEDESCONTOPRODUTOPESAGEM
        const char *code;    // a label, or a weighed product typed with its weight
        // In thousandths, unlike the whole units of the first test. For a label 1000 is one
        // package; for the product typed by its short code 500 is half a kilo.
        std::int64_t quantity;
        std::int64_t tipo;
        const char *expected; // code, quantity, list price, subtotal, discount, total
    };
    // R$ 20,00 a kilo with a promotion of R$ 15,00 that ended yesterday
    // (2000030), starts tomorrow (2000040) or runs today (2000050); labels of
    // R$ 10,00.
    const Case cases[] = {
        {"expired promotion: 0.500 kg at the sale price", "N", "2000030010009", 1000, 1,
         "2000030 0.500 20.0000 10.00 0.00 10.00"},
        {"future promotion: 0.500 kg at the sale price", "N", "2000040010002", 1000, 1,
         "2000040 0.500 20.0000 10.00 0.00 10.00"},
        {"expired promotion on a credit sale", "N", "2000030010009", 1000, 2,
         "2000030 0.500 20.0000 10.00 0.00 10.00"},
        {"two packages of an expired promotion", "N", "2000030010009", 2000, 1,
         "2000030 1.000 20.0000 20.00 0.00 20.00"},
        // 10,00 / 15,00 = 0.667 kg, worth 10,005 at the promotion price: the
        // label's 10,00 is paid, not 10,01.
        {"current promotion: the weight and the price of the promotion", "N", "2000050010005", 1000, 1,
         "2000050 0.667 20.0000 13.34 3.34 10.00"},
        {"current promotion on a credit sale", "N", "2000050010005", 1000, 2,
         "2000050 0.667 20.0000 13.34 3.34 10.00"},
        // 10,00 / 9,99 = 1.001 kg, worth 9,99999: the label's amount again.
        {"no promotion, the company's cash discount is not given", "N", "2000010010002", 1000, 1,
         "2000010 1.001 9.9900 10.00 0.00 10.00"},
        // The row of a label written again (a change of sale type): no label.
        {"a weighed row written again keeps the price per kilo", "N", "2000030", 500, 1,
         "2000030 0.500 20.0000 10.00 0.00 10.00"},
        // The normal price at the scale: the checkout gives a current
        // promotion only, else the sale type's price.
        {"normal price at the scale, current promotion", "Y", "2000050010005", 1000, 1,
         "2000050 0.500 20.0000 10.00 2.50 7.50"},
        {"normal price at the scale, expired promotion", "Y", "2000030010009", 1000, 2,
         "2000030 0.500 20.0000 10.00 0.00 10.00"},
        {"normal price at the scale, future promotion, the company's cash discount", "Y", "2000040010002", 1000, 1,
         "2000040 0.500 20.0000 10.00 1.00 9.00"},
    };

    test::ShopDatabase db;
    Attachment att = Attachment::connect(db.userParams());
    seedCatalogue(att);
    // The periods are counted from the server's date, so the test gives the same result on
    // whatever day it runs.
    const QDate today = todayOnServer(att);
    {
        Transaction tra(att);
        // An absent bound would be stored as null, meaning no date. The three products differ only
        // in code and period, so a difference in their prices can come only from the period.
        const auto weighed = [&](const char *code, std::optional<QDate> start, std::optional<QDate> end) {
            att.execute(tra,
                        QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, UNIDADE, PRECOVENDA, PRECOPROMVISTA, "
                                       "PRECOPROMPRAZO, INICIOPROM, FINALPROM) VALUES (?, 'QUEIJO', 'KG', 20, 15, 15, ?, ?)"),
                        {QString::fromLatin1(code), start ? Value{*start} : Value{}, end ? Value{*end} : Value{}});
        };
        // Ends yesterday, the nearest date that must no longer count; the next product starts
        // tomorrow for the same reason at the other end.
        weighed("2000030", today.addDays(-10), today.addDays(-1));
        weighed("2000040", today.addDays(1), today.addDays(10));
        // One day on each side of today, so it is current without touching either bound.
        weighed("2000050", today.addDays(-1), today.addDays(1));
        // The labels are written outside this transaction, so the products must be committed
        // first.
        tra.commit();
    }

    std::int64_t itemNumber = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The setting belongs to the company, not to the item, so it is stored again before each
        // write. Rows written earlier keep their prices.
        runAlone(att, QStringLiteral("UPDATE PADRAO SET EXIBEDESCONTOPRODUTOPESAGEM = ?"), {QString::fromLatin1(c.setting)});
        ItemWrite w;
        w.codigo = QString::fromLatin1(c.code);
        // Thirteen characters mean a label and the seven-digit code a plain product. The plain one
        // goes without the label mark, so its quantity is taken as the weight itself.
        w.pesagem = w.codigo.size() == 13 ? QStringLiteral("Y") : QStringLiteral("N");
        w.quantidade = thousandths(c.quantity);
        w.tipoVenda = c.tipo;
        w.item = ++itemNumber;
        writeItemAlone(att, w);
        const auto rows = workRows(att);
        ASSERT_EQ(rows.size(), std::size_t(itemNumber));
        EXPECT_EQ(priced(rows.back()), c.expected);
        // The discount absorbs the rounding of the weight. For 0.667 kg the subtotal is 13.34 at
        // 20.00 a kilo, and 3.34 off leaves the 10.00 printed on the label; a discount worked out
        // from the promotion's price per kilo would miss it by a cent.
        EXPECT_EQ(*rows.back().money(QStringLiteral("SUBTOTAL")) - *rows.back().money(QStringLiteral("DESCONTO")),
                  *rows.back().money(QStringLiteral("VALORTOTAL")));
    }
}

/* ------------------------------------------------------------------------ */
/* Rewrites                                                                 */
/* ------------------------------------------------------------------------ */

TEST(ItemWrite, ItemDiscountAndRepricingRewriteTheRowsInPlace)
{
    test::ShopDatabase db;
    Attachment att = Attachment::connect(db.userParams());
    seedCatalogue(att);

    // A cash sale by default, so this row starts with the price list's discount of 3.69, which the
    // rewrite below must replace rather than add to.
    ItemWrite first;
    first.codigo = kDipirona;
    first.quantidade = thousandths(3000);
    first.item = 1;
    writeItemAlone(att, first);
    // No quantity is given: the row is written for one unit, as the check after repricing shows.
    ItemWrite second;
    second.codigo = QStringLiteral("PROMO1");
    second.item = 2;
    writeItemAlone(att, second);
    // A discount on the whole sale is no product: code "0", quantity 0, sale type 0 and the mark
    // "X" go together. The sign of valorDesconto chooses the kind of row, negative for a discount
    // and positive for a surcharge.
    ItemWrite saleDiscount;
    saleDiscount.codigo = QStringLiteral("0");
    saleDiscount.quantidade = thousandths(0);
    saleDiscount.tipoVenda = 0;
    saleDiscount.pesagem = QStringLiteral("X");
    saleDiscount.valorDesconto = cents(-200);
    saleDiscount.item = 3;
    writeItemAlone(att, saleDiscount);
    auto rows = workRows(att);
    ASSERT_EQ(rows.size(), 3u);
    // The key of the stored row. Passing it back in an ItemWrite is what makes the next write a
    // rewrite instead of a new item.
    const std::int64_t dipirona = *rows[0].integer(QStringLiteral("SEQUENCIAL"));

    // F10: the operator's 5.00 off the list value replaces the price list's
    // discount; the customer is not passed.
    ItemWrite discount = first;
    discount.sequencial = dipirona;
    // The amount is for the whole row, not per unit: 37.05 less 5.00 leaves 32.05 for the three
    // units.
    discount.descontoItem = cents(500);
    discount.codigoCliente = Value{};
    writeItemAlone(att, discount);
    rows = workRows(att);
    // Still three rows with the same key: the row was changed in place, not deleted and added
    // again at the end of the sale.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(priced(rows[0]), "7891000100103 3.000 12.3500 37.05 5.00 32.05");
    EXPECT_EQ(rows[0].integer(QStringLiteral("SEQUENCIAL")), dipirona);

    // The sale becomes a credit sale: every row is written again with ITEM
    // 0 and no item discount. Items keep their numbers; the sale-level row
    // has no price list and stays as it is.
    for (const Row &row : rows) {
        // The loop reads from rows already fetched, so rewriting the table meanwhile does not
        // disturb it. Each write is built only from what the stored row holds, and the third one
        // carries the code XXDESCONTOXX, which is not in the catalogue.
        ItemWrite reprice;
        reprice.sequencial = *row.integer(QStringLiteral("SEQUENCIAL"));
        reprice.codigo = row.string(QStringLiteral("CODIGOPRODUTO"));
        reprice.quantidade = *row.numeric(QStringLiteral("QUANTIDADE"));
        reprice.tipoVenda = 2;
        // Zero asks for the stored number to be kept; the checks below still find items 1, 2 and
        // 3.
        reprice.item = 0;
        writeItemAlone(att, reprice);
    }
    rows = workRows(att);
    ASSERT_EQ(rows.size(), 3u);
    // The operator's 5.00 is gone, because a rewrite without an item discount goes back to the
    // price list, and dipirona has no discount on credit.
    EXPECT_EQ(priced(rows[0]), "7891000100103 3.000 12.3500 37.05 0.00 37.05");
    EXPECT_EQ(priced(rows[1]), "PROMO1 1.000 10.0000 10.00 1.00 9.00");
    EXPECT_EQ(priced(rows[2]), "XXDESCONTOXX 1.000 0.0000 0.00 2.00 -2.00");
    EXPECT_EQ(rows[0].integer(QStringLiteral("ITEM")), 1);
    EXPECT_EQ(rows[1].integer(QStringLiteral("ITEM")), 2);
    EXPECT_EQ(rows[2].integer(QStringLiteral("ITEM")), 3);

    // Another terminal cannot rewrite this terminal's row.
    ItemWrite foreign = discount;
    // Same row key as the operator's discount, but from terminal 2: the key alone must not be
    // enough to reach the row.
    foreign.caixa = 2;
    Transaction tra(att);
    const QString error = refusal([&] { writeItem(att, tra, foreign); });
    EXPECT_TRUE(error.contains(utf8("O item não foi encontrado na venda deste caixa"))) << error.toStdString();
    // Committed, not rolled back: had the refused write changed anything before failing, the
    // commit would make it visible to the check that follows.
    tra.commit();
    EXPECT_EQ(priced(workRows(att)[0]), "7891000100103 3.000 12.3500 37.05 0.00 37.05");
}

/* ------------------------------------------------------------------------ */
/* Sale-level rows                                                          */
/* ------------------------------------------------------------------------ */

TEST(ItemWrite, TheSalesDiscountAndSurchargeBecomePseudoItems)
{
    test::ShopDatabase db;
    Attachment att = Attachment::connect(db.userParams());
    seedCatalogue(att);

    // On credit, to start from the full 12.35. The sum at the end is then 12.35 - 2.35 + 1.00 =
    // 11.00.
    ItemWrite product;
    product.codigo = kDipirona;
    product.tipoVenda = 2;
    writeItemAlone(att, product);
    // Amounts in cents. The first, negative, must become a discount row and the second, positive,
    // a surcharge row.
    for (std::int64_t amount : {-235, 100}) {
        ItemWrite w;
        w.codigo = QStringLiteral("0");
        w.quantidade = thousandths(0);
        w.tipoVenda = 0;
        w.pesagem = QStringLiteral("X");
        w.valorDesconto = cents(amount);
        w.item = 2;
        writeItemAlone(att, w);
    }

    const auto rows = workRows(att);
    ASSERT_EQ(rows.size(), 3u);
    // The two kinds fill different columns. A discount has no price or subtotal and a negative
    // total; a surcharge is one unit at its own amount with no discount. In both, subtotal less
    // discount is the total, so summing VALORTOTAL gives the sale.
    EXPECT_EQ(priced(rows[1]), "XXDESCONTOXX 1.000 0.0000 0.00 2.35 -2.35");
    EXPECT_EQ(rows[1].string(QStringLiteral("PRODUTO")), QStringLiteral("Desconto Adicional"));
    EXPECT_EQ(priced(rows[2]), "XXACRESCIMOXX 1.000 1.0000 1.00 0.00 1.00");
    EXPECT_EQ(rows[2].string(QStringLiteral("PRODUTO")), utf8("Acréscimo Adicional"));
    const auto total = queryAlone(att, QStringLiteral("SELECT SUM(VALORTOTAL) FROM AUXVENDAS WHERE CAIXA = 1"));
    EXPECT_EQ(decimalText(toNumeric(total.front().at(0))), "11.00");
}

// The programme's price, when above zero, replaces the sale price as the list price, and no
// discount is applied on top. Otherwise the plain sale price is charged.
TEST(ItemWrite, AProgrammeItemKeepsBothQuantitiesAtTheProgrammesPriceWithoutDiscounts)
{
    struct Case
    {
        const char *what;
        const char *code;
        std::int64_t tipoVenda;
        std::int64_t customer;
        const char *expected; // code, quantity, list price, subtotal, discount, total
    };
    // Each case has something that must be ignored. Dipirona on cash would be 22.24 with the
    // company's discount. FP1 has a cash promotion of 15 and customer 5 has 20% on its subclass,
    // yet two units cost 2 x 7.50. In the last code the digits after the seventh are not read as a
    // printed price: two kilos at 9.99 are 19.98.
    const Case cases[] = {
        {"no programme price: the sale price, without the company's cash discount", "7891000100103", 1, 0,
         "7891000100103 2.000 12.3500 24.70 0.00 24.70"},
        {"the programme price before promotion and the customer's discount", "FP1", 1, 5,
         "FP1 2.000 7.5000 15.00 0.00 15.00"},
        {"a programme price of zero: the sale price", "FP0", 2, 0, "FP0 2.000 4.0000 8.00 0.00 8.00"},
        {"a 13-character code beginning with 2 by its first seven", "2000010123456", 2, 0,
         "2000010 2.000 9.9900 19.98 0.00 19.98"},
    };

    test::ShopDatabase db;
    Attachment att = Attachment::connect(db.userParams());
    seedCatalogue(att);
    {
        Transaction tra(att);
        att.execute(tra, QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, PRECOVENDA, PRECOFARMACIAPOPULAR, "
                                        "PRECOPROMVISTA, SUBSECAO) VALUES ('FP1', 'LOSARTANA', 20, 7.5, 15, 1)"));
        att.execute(tra, QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, PRECOVENDA, PRECOFARMACIAPOPULAR) "
                                        "VALUES ('FP0', 'METFORMINA', 4, 0)"));
        tra.commit();
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ItemWrite w;
        w.codigo = QString::fromLatin1(c.code);
        w.quantidade = thousandths(2000);
        w.tipoVenda = c.tipoVenda;
        w.codigoCliente = c.customer;
        w.farmaciaPopular = QStringLiteral("Y");
        // Scale 4: 300000 is 30.0000, and the 15000 below is 1.5000. Both must reach the row
        // unchanged and do not affect its quantity of 2.000.
        w.quantidadeEmbalagem = Numeric{300000, 4};
        w.quantidadeDiaria = Numeric{15000, 4};
        writeItemAlone(att, w);
        // The rows of earlier cases stay in the sale, and the newest one is this case's.
        const Row row = workRows(att).back();
        EXPECT_EQ(priced(row), c.expected);
        EXPECT_EQ(columnDecimal(row, "QUANTIDADEEMBALAGEM"), "30.0000");
        EXPECT_EQ(columnDecimal(row, "QUANTIDADEDIARIA"), "1.5000");
    }
}

/* ------------------------------------------------------------------------ */
/* Refusals                                                                 */
/* ------------------------------------------------------------------------ */

TEST(ItemWrite, RefusedWritesLeaveTheSaleAsItWas)
{
    struct Case
    {
        const char *what;
        ItemWrite write;
        const char *message;
    };
    // Takes thousandths directly, so that the table can hold zero and negative quantities.
    const auto item = [](const char *code, std::int64_t qty) {
        ItemWrite w;
        w.codigo = QString::fromLatin1(code);
        w.quantidade = thousandths(qty);
        w.tipoVenda = 2;
        w.item = 2;
        return w;
    };
    // Edits a copy and returns it, which lets a case set one more field inside the table.
    const auto change = [](ItemWrite w, auto &&edit) {
        edit(w);
        return w;
    };
    // The two discount cases sit exactly on the limit: 10.00 off a 10.00 item and 12.35 off a sale
    // of 12.35, so an equal amount must be refused too. In 20000100A2345 the letter falls among
    // the five digits of the price, and 2000010 ends before them.
    const Case cases[] = {
        {"an unknown product", item("NAOEXISTE", 1000), "O produto NAOEXISTE não está cadastrado"},
        {"a product without a sale price", item("SEMPRECO", 1000), "Produto com Preço de venda zerado"},
        {"no quantity", item("PROMO1", 0), "Quantidade não pode ser menor ou igual a zero"},
        {"a negative quantity", item("PROMO1", -1000), "Quantidade não pode ser menor ou igual a zero"},
        {"an item discount as large as the list value",
         change(item("PROMO1", 1000), [](ItemWrite &w) { w.descontoItem = cents(1000); }),
         "O valor do desconto deve ser menor que o valor do produto"},
        {"a sale discount as large as the sale",
         change(item("0", 0), [](ItemWrite &w) { w.pesagem = QStringLiteral("X"); w.valorDesconto = cents(-1235); }),
         "O valor do desconto deve ser menor que o valor da venda"},
        {"a label whose price is not a number",
         change(item("20000100A2345", 1000), [](ItemWrite &w) { w.pesagem = QStringLiteral("Y"); }),
         "Etiqueta de balança inválida"},
        {"a label too short",
         change(item("2000010", 1000), [](ItemWrite &w) { w.pesagem = QStringLiteral("Y"); }),
         "Etiqueta de balança inválida"},
        {"a programme item of no quantity",
         change(item("PROMO1", 0), [](ItemWrite &w) { w.farmaciaPopular = QStringLiteral("Y"); }),
         "Quantidade não pode ser menor ou igual a zero"},
    };

    test::ShopDatabase db;
    Attachment att = Attachment::connect(db.userParams());
    seedCatalogue(att);
    // Sold on credit so that the sale is worth exactly 12.35, the amount the sale discount case
    // tries to take off.
    ItemWrite existing;
    existing.codigo = kDipirona;
    existing.tipoVenda = 2;
    writeItemAlone(att, existing);

    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A transaction for each case, so that one refusal has no bearing on the next.
        Transaction tra(att);
        const QString error = refusal([&] { writeItem(att, tra, c.write); });
        EXPECT_TRUE(error.contains(utf8(c.message))) << error.toStdString();
        // The commit keeps whatever the refused write may have done. A rollback would hide a row
        // written before the error, and the check of the single untouched row would prove nothing.
        tra.commit();
        const auto rows = workRows(att);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(priced(rows.front()), "7891000100103 1.000 12.3500 12.35 0.00 12.35");
    }
}

} // namespace
