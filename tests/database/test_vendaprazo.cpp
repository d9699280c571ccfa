// PROC_EXECVENDAPRAZO: the credit sale recorded from the terminal's work
// rows, with its instalments, the customer's statement and the entry in the
// till.

#include "common/fb/Transaction.h"
#include "tests/database/SaleTestHelpers.h"
#include "tests/support/DbTestHelpers.h"
#include "tests/support/ShopDatabase.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <string>

using namespace dolvero;
using namespace dolvero::fb;
using namespace dolvero::test;

namespace {

// Product A (100.00, 10 in stock), customers 12 (no agreement) and 40
// (agreement 3), an open till session 1 at terminal 1.
void seedCreditShop(Attachment &att)
{
    // The setup is committed before returning because the item and sale helpers that follow work
    // in transactions of their own, and those do not see another transaction's uncommitted rows.
    Transaction tra(att);
    att.execute(tra, QStringLiteral("UPDATE PADRAO SET DESCONTO = 0, BLOQUEIAESTOQUENEGATIVO = 'N'"));
    // The two equal numbers are on different scales: 10000 cents make the price of 100.00, and
    // 10000 thousandths make the stock of 10.000.
    insertSaleProduct(att, tra, QStringLiteral("A"), 10000, 10000);
    openTillSession(att, tra, 1, 1);
    att.execute(tra, QStringLiteral("INSERT INTO CONVENIOS (CODIGO, NOME) VALUES (3, 'PREFEITURA')"));
    att.execute(tra, QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (12, 'MARIA DA SILVA')"));
    att.execute(tra, QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME, CONVENIOS) VALUES (40, 'ANA LIMA', 3)"));
    tra.commit();
}

// Whole units are turned into the thousandths that quantities are kept in, so 3 becomes 3000 and
// stands for 3.000. The line stays among the terminal's work rows until recordCreditSale takes it
// from there.
void addUnitsOfA(Attachment &att, std::int64_t units)
{
    ItemWrite w;
    w.codigo = QStringLiteral("A");
    w.quantidade = thousandths(units * 1000);
    w.tipoVenda = 2;
    writeItemAlone(att, w);
}

// Adds one instalment to the custom plan of terminal 1. It has to run before the sale is recorded:
// when such rows exist they decide the instalments, and the sale's numeroParcelas does not.
void plan(Attachment &att, const QDate &due, std::int64_t valueCents)
{
    runAlone(att, QStringLiteral("INSERT INTO AUXPARCELAMENTO (CAIXA, VENCIMENTO, VALOR) VALUES (1, ?, ?)"),
             {due, cents(valueCents)});
}

// For sales that are expected to pass. The commit makes the result visible to the checks, which
// read it outside this transaction. The refusal test calls recordCreditSale itself, because it
// needs to commit after the error as well.
void record(Attachment &att, const CreditSale &sale)
{
    Transaction tra(att);
    recordCreditSale(att, tra, sale);
    tra.commit();
}

// Fills in the number, the customer and a name, and leaves the other fields at the defaults of
// CreditSale for the test to set. The name stays the same for whatever customer is passed, even 0
// or the unknown 77.
CreditSale saleOf(std::int64_t number, std::int64_t customer = 12)
{
    CreditSale s;
    s.codigoVenda = number;
    s.codigoCliente = customer;
    s.nomeCliente = QStringLiteral("MARIA DA SILVA");
    return s;
}

// The sale's instalments as "due value remaining".
QStringList instalments(Attachment &att, std::int64_t sale)
{
    QStringList list;
    // Ordering by due date gives the list a fixed order, so a test can compare it whole. The due
    // date is dereferenced without a check, so a row with a null VENCIMENTO must not occur here.
    for (const Row &row : queryAlone(att, QStringLiteral("SELECT VENCIMENTO, VALOR, VALORRESTANTE FROM PARCELADECOMPRA "
                                                         "WHERE CODIGOVENDA = ? ORDER BY VENCIMENTO"),
                                     {sale}))
        list << row.date(QStringLiteral("VENCIMENTO"))->toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ')
                    + QString::fromStdString(dec(row, "VALOR")) + QLatin1Char(' ')
                    + QString::fromStdString(dec(row, "VALORRESTANTE"));
    return list;
}

// Adds up what terminal 1 still holds in the four work tables. Zero after a sale means that the
// sale consumed its input; an unchanged total after a refusal means that the operator can correct
// the sale and try again.
std::int64_t workRowCount(Attachment &att)
{
    std::int64_t n = 0;
    // Table names cannot be bound as SQL parameters, so they are put into the text from this fixed
    // list.
    for (const char *table : {"AUXVENDAS", "AUXCHEQUES", "AUXCARTAO", "AUXPARCELAMENTO"})
        n += countOf(att, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CAIXA = 1").arg(QString::fromLatin1(table)));
    return n;
}

// Three units at 100.00 make 300.00. The entry takes 100.00 and counts as one of the three
// instalments, so the remaining 200.00 is split into two of 100.00.
TEST(CreditSale, ThreeInstalmentsWithAnEntryOfAHundredPaidWithAHundredAndFiftyLeaveTwoOfAHundredADebtAndTheEntryInTheTill)
{
    test::ShopDatabase db;
    Attachment att = Attachment::connect(db.userParams());
    seedCreditShop(att);
    addUnitsOfA(att, 3);

    CreditSale sale = saleOf(801);
    sale.entrada = cents(10000);
    sale.numeroParcelas = 3;
    // More cash than the entry needs: 150.00 against 100.00, so that the change of 50.00 has to
    // show up in the till row.
    sale.valorDinheiro = cents(15000);
    sale.atendente = 5;
    sale.classeCobranca = 4;
    sale.numeroCoo = 9001;
    record(att, sale);

    // The due dates are compared with the server's date and not the test machine's, since the two
    // clocks may disagree on the day.
    const QDate today = serverToday(att);
    const QString f = QStringLiteral("dd/MM/yyyy");
    EXPECT_EQ(instalments(att, 801),
              (QStringList{today.addMonths(1).toString(f) + QStringLiteral(" 100.00 100.00"),
                           today.addMonths(2).toString(f) + QStringLiteral(" 100.00 100.00")}));
    const auto parcels = queryAlone(att, QStringLiteral("SELECT * FROM PARCELADECOMPRA ORDER BY VENCIMENTO"));
    // An ASSERT and not an EXPECT, because the lines below index the rows and would read past the
    // end if one were missing.
    ASSERT_EQ(parcels.size(), 2u);
    EXPECT_EQ(parcels[0].integer(QStringLiteral("CODIGOCLIENTE")), 12);
    EXPECT_EQ(parcels[0].integer(QStringLiteral("ATENDENTE")), 5);
    EXPECT_EQ(parcels[0].integer(QStringLiteral("CLASSECOBRANCA")), 4);
    EXPECT_EQ(parcels[0].integer(QStringLiteral("NUMEROCOO")), 9001);
    // The numbering covers the instalments still to be paid and leaves the entry out, hence 1/2
    // although the sale asked for three.
    EXPECT_EQ(parcels[0].string(QStringLiteral("DESCRICAO")), QStringLiteral("VENDA 801 - PARCELA 1/2"));
    EXPECT_EQ(dec(parcels[1], "VALORPAGO"), "0.00");
    EXPECT_EQ(decimalOf(att, QStringLiteral("SELECT SUM(VALORRESTANTE) FROM PARCELADECOMPRA WHERE CODIGOCLIENTE = 12")),
              "200.00");

    const auto items = queryAlone(att, QStringLiteral("SELECT * FROM VENDAS"));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].string(QStringLiteral("NATUREZA")), QStringLiteral("Prazo"));
    EXPECT_EQ(items[0].integer(QStringLiteral("CODIGOCLIENTE")), 12);
    EXPECT_EQ(items[0].string(QStringLiteral("NOMECLIENTE")), QStringLiteral("MARIA DA SILVA"));
    // The item keeps its full price of 300.00; the entry lowers the debt and not the value of what
    // was sold.
    EXPECT_EQ(dec(items[0], "PRECOTOTAL"), "300.00");
    EXPECT_EQ(items[0].date(QStringLiteral("DATA")), today);

    // The statement: what the sale put on the account.
    const auto statement = queryAlone(att, QStringLiteral("SELECT * FROM FICHA"));
    ASSERT_EQ(statement.size(), 1u);
    EXPECT_EQ(statement[0].integer(QStringLiteral("CODIGO")), 12);
    EXPECT_EQ(statement[0].integer(QStringLiteral("RECIBO")), 801);
    // The account is charged with what the entry left open, 300.00 - 100.00, the same amount as
    // the sum of the instalments.
    EXPECT_EQ(dec(statement[0], "DEBITO"), "200.00");
    EXPECT_EQ(dec(statement[0], "CREDITO"), "0.00");

    // The entry: handed over 150.00, 50.00 back, 100.00 kept.
    const auto book = queryAlone(att, QStringLiteral("SELECT * FROM CAIXA"));
    ASSERT_EQ(book.size(), 1u);
    EXPECT_EQ(book[0].string(QStringLiteral("NATUREZADAOPERACAO")), QStringLiteral("Venda a Prazo"));
    EXPECT_EQ(dec(book[0], "DINHEIRO"), "150.00");
    EXPECT_EQ(dec(book[0], "TROCO"), "50.00");
    EXPECT_EQ(dec(book[0], "TOTAL"), "100.00");
    // What the session should hold in cash is the money handed over less the change: 150.00 -
    // 50.00 = 100.00, which is exactly the entry.
    EXPECT_EQ(decimalOf(att, QStringLiteral("SELECT SUM(DINHEIRO - TROCO) FROM CAIXA WHERE TERMINAL = 1 AND IDSESSAO = 1")),
              "100.00");
    const auto entries = queryAlone(att, QStringLiteral("SELECT * FROM RECEBIMENTOS"));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].string(QStringLiteral("TIPO")), QStringLiteral("E"));
    EXPECT_EQ(entries[0].integer(QStringLiteral("CLIENTE")), 12);
    EXPECT_EQ(dec(entries[0], "VALOR"), "100.00");
    EXPECT_EQ(entries[0].integer(QStringLiteral("IDSESSAO")), 1);

    // One identity over every row the sale wrote.
    EXPECT_EQ(countOf(att, QStringLiteral(
                           "SELECT COUNT(*) FROM (SELECT DISTINCT DATA, HORA, NUMEROCOO FROM ("
                           " SELECT DATA, HORA, NUMEROCOO FROM VENDAS"
                           " UNION ALL SELECT DATA, HORA, NUMEROCOO FROM CAIXA"
                           " UNION ALL SELECT DATA, HORA, NUMEROCOO FROM RECEBIMENTOS))")),
              1);
    // Stock leaves with the sale, not with the payment: 10.000 - 3.000 = 7.000 while two
    // instalments are still open.
    EXPECT_EQ(stockOf(att, QStringLiteral("A")), "7.000");
    EXPECT_EQ(workRowCount(att), 0);
}

TEST(CreditSale, TheHouseRuleSplitsWhatIsLeftToTheCentTheLastTakingTheRemainder)
{
    struct Case
    {
        const char *what;
        std::int64_t units;        // of A at 100.00, with the discount below
        std::int64_t discount;     // a sale-level discount in cents
        std::int64_t entry;
        std::int64_t count;
        QStringList values;
    };
    // Each value is cut down to the cent and the last one takes the rest. 100.00 in three gives
    // 33.33 twice, then 100.00 - 66.66 = 33.34. In the third case 200.00 - 0.01 - 19.99 leaves
    // 180.00, and the entry uses one of the four, so three of 60.00. In the last, 99.99 / 7 is cut
    // to 14.28; six of them are 85.68, which leaves 14.31.
    const Case cases[] = {
        {"a hundred in three", 1, 0, 0, 3, {"33.33", "33.33", "33.34"}},
        {"all in one", 1, 0, 0, 1, {"100.00"}},
        {"the entry counts as one", 2, 1, 1999, 4, {"60.00", "60.00", "60.00"}},
        {"cents that do not divide", 1, 1, 0, 7, {"14.28", "14.28", "14.28", "14.28", "14.28", "14.28", "14.31"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new database for each case, as they all record sale number 1 and would otherwise find
        // each other's instalments.
        test::ShopDatabase db;
        Attachment att = Attachment::connect(db.userParams());
        seedCreditShop(att);
        addUnitsOfA(att, c.units);
        // A sale-level discount is a work row of its own, marked X and with a negative value, not
        // a lower price on the product's line. Cases without a discount get no such row at all.
        if (c.discount) {
            ItemWrite w;
            w.codigo = QStringLiteral("0");
            w.quantidade = thousandths(0);
            w.tipoVenda = 0;
            w.pesagem = QStringLiteral("X");
            w.valorDesconto = cents(-c.discount);
            w.item = 2;
            writeItemAlone(att, w);
        }
        CreditSale sale = saleOf(1);
        sale.entrada = cents(c.entry);
        // The cash equals the entry, the least that is accepted: less is refused and more would
        // bring change into the case.
        sale.valorDinheiro = cents(c.entry);
        sale.numeroParcelas = c.count;
        record(att, sale);

        // Monthly from the sale's date.
        QStringList expected;
        // The first instalment falls due one month after the sale, hence i + 1. The value is
        // expected twice because nothing has been paid yet, so VALORRESTANTE still equals VALOR.
        for (qsizetype i = 0; i < c.values.size(); ++i)
            expected << serverToday(att).addMonths(int(i) + 1).toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ')
                    + c.values[i] + QLatin1Char(' ') + c.values[i];
        EXPECT_EQ(instalments(att, 1), expected);
    }
}

TEST(CreditSale, ACustomPlanIsRecordedAsTheTerminalsRowsHoldIt)
{
    test::ShopDatabase db;
    Attachment att = Attachment::connect(db.userParams());
    seedCreditShop(att);
    addUnitsOfA(att, 3);
    const QDate today = serverToday(att);
    // The rows add up to 200.00, which is the 300.00 of the sale less the entry of 100.00; any
    // other sum is refused. Their dates and values are ones the monthly, equal split would not
    // give: one due today, one after 45 days, 50.00 and 150.00.
    plan(att, today, 5000);
    plan(att, today.addDays(45), 15000);
    CreditSale sale = saleOf(802);
    sale.entrada = cents(10000);
    sale.valorDinheiro = cents(10000);
    sale.numeroParcelas = 99; // the rows are the plan
    record(att, sale);

    const QString f = QStringLiteral("dd/MM/yyyy");
    EXPECT_EQ(instalments(att, 802), (QStringList{today.toString(f) + QStringLiteral(" 50.00 50.00"),
                                                  today.addDays(45).toString(f) + QStringLiteral(" 150.00 150.00")}));
    // Sorted by falling due date, the first row is the last instalment, so this checks that the
    // custom rows are numbered in the order they fall due.
    EXPECT_EQ(queryAlone(att, QStringLiteral("SELECT DESCRICAO FROM PARCELADECOMPRA ORDER BY VENCIMENTO DESC"))
                  .front()
                  .string(QStringLiteral("DESCRICAO")),
              QStringLiteral("VENDA 802 - PARCELA 2/2"));
    EXPECT_EQ(workRowCount(att), 0);
}

TEST(CreditSale, RefusedSalesWriteNothingAndKeepTheWorkRows)
{
    struct Case
    {
        const char *what;
        std::function<void(Attachment &)> prepare;
        CreditSale sale;
        const char *message;
    };
    const auto sale = [](std::int64_t customer, std::int64_t entry, std::int64_t cash, std::int64_t count) {
        CreditSale s = saleOf(901, customer);
        s.entrada = cents(entry);
        s.valorDinheiro = cents(cash);
        s.numeroParcelas = count;
        return s;
    };
    // Returns a function for the case table to run later, against that case's own database. The
    // two values are captured by copy because this call has ended by then.
    const auto customPlan = [](std::int64_t first, std::int64_t second) {
        return [=](Attachment &att) {
            plan(att, serverToday(att).addMonths(1), first);
            plan(att, serverToday(att).addMonths(2), second);
        };
    };
    const auto none = [](Attachment &) {};
    // Agreement 3 exists but belongs to customer 40, so the refusal is about the mismatch with
    // customer 12 and not about an unknown agreement.
    CreditSale otherAgreement = sale(12, 0, 0, 2);
    otherAgreement.convenio = 3;
    // The sale is worth 300.00 in each case, and the amounts sit right at the limits. An entry of
    // 300.00 equals the total; 99.99 in cash misses the entry by a cent. One instalment with an
    // entry leaves none for the other 200.00. The short plan makes 100.00 + 199.99 = 299.99, while
    // 300.00 + 0.00 has the right sum and fails on its empty row alone.
    const Case cases[] = {
        {"no customer", none, sale(0, 0, 0, 2), "Selecione o cliente da venda a prazo!!!"},
        {"an unknown customer", none, sale(77, 0, 0, 2), "O cliente 77 não está cadastrado!!!"},
        {"another customer's agreement", none, otherAgreement, "O convênio 3 não é o convênio do cliente 12!!!"},
        {"an entry of the whole total", none, sale(12, 30000, 30000, 2),
         "O valor da entrada não pode ser maior ou igual ao valor da venda !!!"},
        {"a negative entry", none, sale(12, -100, 0, 2), "O valor da entrada não pode ser negativo!!!"},
        {"an entry not paid", none, sale(12, 10000, 9999, 3),
         "O valor registrado não pode ser menor que o valor da entrada !!!"},
        {"one instalment and an entry", none, sale(12, 10000, 10000, 1),
         "O valor total das parcelas deve ser igual ao valor da venda menos a entrada!!!"},
        {"no instalment", none, sale(12, 0, 0, 0),
         "O valor total das parcelas deve ser igual ao valor da venda menos a entrada!!!"},
        {"a plan one cent short", customPlan(10000, 19999), sale(12, 0, 0, 2),
         "O valor total das parcelas deve ser igual ao valor da venda menos a entrada!!!"},
        {"a plan row of nothing", customPlan(30000, 0), sale(12, 0, 0, 2),
         "O Valor da parcela não pode ser menor ou igual a zero!!!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        test::ShopDatabase db;
        Attachment att = Attachment::connect(db.userParams());
        seedCreditShop(att);
        addUnitsOfA(att, 3);
        c.prepare(att);
        // Counted after prepare, so that the rows of a custom plan are among those that must
        // survive the refusal.
        const std::int64_t workRows = workRowCount(att);

        // The transaction is committed although the sale was refused. Anything the procedure had
        // written before its error would then be kept and counted below; a rollback here would
        // hide it.
        Transaction tra(att);
        const QString error = refusal([&] { recordCreditSale(att, tra, c.sale); });
        EXPECT_TRUE(error.contains(utf8(c.message))) << error.toStdString();
        tra.commit();

        for (const char *table : {"VENDAS", "PARCELADECOMPRA", "FICHA", "CAIXA", "RECEBIMENTOS"})
            EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))), 0)
                << table;
        EXPECT_EQ(stockOf(att, QStringLiteral("A")), "10.000");
        EXPECT_EQ(workRowCount(att), workRows);
    }
}

} // namespace
