/*
 * Runs recordSale against a database built fresh for each test and reads back what it leaves
 * behind. Items, cheques and card slips are first written to the work tables of a terminal.
 * recordSale then turns them into sale, till, cheque, card and delivery rows inside a transaction
 * that the test owns, takes the stock and clears that terminal's work rows. The tests check the
 * amounts and the shared document identity, then that a refused sale leaves nothing, and last how
 * sales behave when other connections hold or compete for the same stock rows.
 */
#include "common/dados/RepeteTransacao.h"
#include "common/fb/FbError.h"
#include "common/fb/Transaction.h"
#include "tests/database/SaleTestHelpers.h"
#include "tests/support/DbTestHelpers.h"
#include "tests/support/ShopDatabase.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <vector>
#include <string>

using namespace dolvero;
using namespace dolvero::fb;
using namespace dolvero::test;

namespace {

// Products A (5.00, 10 in stock) and B (3.50, 4 in stock), no company
// discount, and an open till session 1 at terminals 1 and 2.
void seedShop(Attachment &att)
{
    // Prices are passed in cents and stock in thousandths, so 500 is 5.00 and 10000 is 10.000
    // units. The commit makes the seed visible to the other connections that some tests open.
    Transaction tra(att);
    // Both settings change what recordSale does, so they are set outright here. One refusal case
    // switches the stock block to 'Y' for itself and the loop sets it back to 'N'.
    att.execute(tra, QStringLiteral("UPDATE PADRAO SET DESCONTO = 0, BLOQUEIAESTOQUENEGATIVO = 'N'"));
    insertSaleProduct(att, tra, QStringLiteral("A"), 500, 10000);
    insertSaleProduct(att, tra, QStringLiteral("B"), 350, 4000);
    openTillSession(att, tra, 1, 1);
    openTillSession(att, tra, 2, 1);
    tra.commit();
}

// Registers whole units of a product in the work rows of a terminal; 2 units become 2000
// thousandths, recorded later as 2.000. No price is given here, and the recorded item is expected
// to carry the product's own.
void addItem(Attachment &att, const char *code, std::int64_t units, std::int64_t terminal = 1)
{
    ItemWrite w;
    w.codigo = QString::fromLatin1(code);
    w.quantidade = thousandths(units * 1000);
    w.caixa = terminal;
    writeItemAlone(att, w);
}

// Adds up the rows a terminal has in the four work tables. Zero means its sale was fully cleared
// away; one item and one cheque waiting give 2.
std::int64_t workRowCount(Attachment &att, std::int64_t terminal)
{
    std::int64_t n = 0;
    for (const char *table : {"AUXVENDAS", "AUXCHEQUES", "AUXCARTAO", "AUXPARCELAMENTO"})
        n += countOf(att, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CAIXA = ?").arg(QString::fromLatin1(table)), {terminal});
    return n;
}

// The cash of the session as the till-closing report counts it.
std::string cashOfSession(Attachment &att, std::int64_t terminal)
{
    // DINHEIRO is the cash handed over and TROCO the change, so 50.00 less 40.00 counts as 10.00.
    // Without COALESCE a null in either column would make the difference null and SUM would pass
    // over the row. The session is fixed at 1, the one seedShop opens.
    return decimalOf(att, QStringLiteral("SELECT SUM(COALESCE(DINHEIRO, 0) - COALESCE(TROCO, 0)) FROM CAIXA "
                                         "WHERE TERMINAL = ? AND IDSESSAO = 1"), {terminal});
}

/* ------------------------------------------------------------------------ */
/* Recording                                                                */
/* ------------------------------------------------------------------------ */

TEST(CashSale, TenPaidWithFiftyKeepsTenInTheTillAndAgreesWithItsItemsAndStock)
{
    test::ShopDatabase db;
    Attachment att = Attachment::connect(db.userParams());
    seedShop(att);
    addItem(att, "A", 2);

    // Terminal and session are left at their defaults, and the checks below expect 1 for both.
    CashSale sale;
    sale.codigoVenda = 501;
    sale.numeroCoo = 777;
    sale.atendente = 3;
    // Two A at 5.00 make 10.00; 50.00 is handed over, so 40.00 goes back.
    sale.valorDinheiro = cents(5000);
    {
        // The sale is committed before the reads below, so they check what stays in the database
        // and not what one open transaction sees.
        Transaction tra(att);
        recordSale(att, tra, sale);
        tra.commit();
    }

    const auto items = queryAlone(att, QStringLiteral("SELECT * FROM VENDAS"));
    // ASSERT and not EXPECT, because front() on an empty result would be undefined behaviour. The
    // same guard stands before the other front() calls on result lists.
    ASSERT_EQ(items.size(), 1u);
    const Row &item = items.front();
    EXPECT_EQ(item.integer(QStringLiteral("VENDA")), 501);
    EXPECT_EQ(item.string(QStringLiteral("CODIGOPRODUTO")), QStringLiteral("A"));
    EXPECT_EQ(dec(item, "QUANTIDADE"), "2.000");
    EXPECT_EQ(dec(item, "PRECOUNITARIO"), "5.0000");
    EXPECT_EQ(dec(item, "SUBTOTAL"), "10.00");
    EXPECT_EQ(dec(item, "DESCONTO"), "0.00");
    EXPECT_EQ(dec(item, "PRECOTOTAL"), "10.00");
    EXPECT_EQ(item.string(QStringLiteral("NATUREZA")), QStringLiteral("Vista"));
    EXPECT_EQ(item.integer(QStringLiteral("ATENDENTE")), 3);
    EXPECT_EQ(item.integer(QStringLiteral("TERMINAL")), 1);
    EXPECT_EQ(item.integer(QStringLiteral("IDSESSAO")), 1);
    EXPECT_EQ(item.integer(QStringLiteral("NUMEROCOO")), 777);
    EXPECT_EQ(item.string(QStringLiteral("NUMEROSERIE")), QStringLiteral("NAOFISCAL"));
    // A null CANCELAMENTO marks a sale that still counts; the report query further down filters on
    // it.
    EXPECT_TRUE(item.isNull(QStringLiteral("CANCELAMENTO")));
    // The programs pass the zero date: the sale is dated by the server.
    EXPECT_EQ(item.date(QStringLiteral("DATA")), serverToday(att));

    // One sale gives one till row, however it was paid. DINHEIRO keeps the full amount handed
    // over, so readers must subtract TROCO to learn what stayed in the drawer.
    const auto book = queryAlone(att, QStringLiteral("SELECT * FROM CAIXA"));
    ASSERT_EQ(book.size(), 1u);
    const Row &move = book.front();
    EXPECT_EQ(move.integer(QStringLiteral("CODIGOVENDA")), 501);
    EXPECT_EQ(move.string(QStringLiteral("NATUREZADAOPERACAO")), utf8("Venda à Vista"));
    EXPECT_EQ(dec(move, "TOTAL"), "10.00");
    EXPECT_EQ(dec(move, "DINHEIRO"), "50.00"); // handed over
    EXPECT_EQ(dec(move, "TROCO"), "40.00");    // given back
    EXPECT_EQ(dec(move, "CHEQUE"), "0.00");
    EXPECT_EQ(dec(move, "CARTAO"), "0.00");
    EXPECT_EQ(move.integer(QStringLiteral("NUMEROCOO")), 777);
    EXPECT_EQ(move.date(QStringLiteral("DATA")), serverToday(att));
    // The till-closing report: the cash kept is the cash sales' total.
    EXPECT_EQ(cashOfSession(att, 1), "10.00");
    // The same 10.00 reached from the item rows and not from the till row. The two must agree or
    // the closing report would show a difference for a correct sale.
    EXPECT_EQ(decimalOf(att, QStringLiteral("SELECT SUM(PRECOTOTAL) FROM VENDAS WHERE NATUREZA = 'Vista' "
                                            "AND CANCELAMENTO IS NULL AND TERMINAL = 1 AND IDSESSAO = 1")),
              "10.00");

    // A goes from 10.000 to 8.000, and B, which was not sold, keeps its 4.000.
    EXPECT_EQ(stockOf(att, QStringLiteral("A")), "8.000");
    EXPECT_EQ(stockOf(att, QStringLiteral("B")), "4.000");
    EXPECT_EQ(workRowCount(att, 1), 0);
}

TEST(CashSale, EveryRowOfOneSaleCarriesOneDocumentIdentityAndOtherTerminalsKeepTheirWork)
{
    test::ShopDatabase db;
    Attachment att = Attachment::connect(db.userParams());
    seedShop(att);
    // Terminal 1: 10.00 + 3.50 - 0.50 = 13.00, paid 5.00 by cheque, 4.00 by
    // card and 10.00 in cash: 6.00 change, 4.00 of cash kept.
    addItem(att, "A", 2);
    addItem(att, "B", 1);
    // A discount travels as an item row with product code 0, no quantity and a negative amount:
    // -50 cents is 0.50 off. recordSale stores it as a row of its own with the code XXDESCONTOXX,
    // so summing PRECOTOTAL gives the net total.
    ItemWrite discount;
    discount.codigo = QStringLiteral("0");
    discount.quantidade = thousandths(0);
    discount.tipoVenda = 0;
    discount.pesagem = QStringLiteral("X");
    discount.valorDesconto = cents(-50);
    discount.item = 3;
    writeItemAlone(att, discount);
    // The cheque and card parts are not set on the CashSale but wait as work rows of terminal 1,
    // where recordSale finds them. Together they pay 9.00 of the 13.00 and leave 4.00 for cash.
    runAlone(att, QStringLiteral("INSERT INTO AUXCHEQUES (CAIXA, BANCO, AGENCIA, CONTA, CHEQUENUM, VALOR, CPF, CHEQUEPARA) "
                                 "VALUES (1, '001', '1234', '99887', '000123', 5, '111.222.333-44', DATE '2031-01-10')"));
    runAlone(att, QStringLiteral("INSERT INTO AUXCARTAO (CAIXA, BANDEIRA, NSU, VALORTOTAL) VALUES (1, 'VISA', '4455', 4)"));
    // Terminal 2 has a sale of its own going on.
    addItem(att, "A", 1, 2);
    // Terminal 2 now has one item and one cheque waiting. If recordSale read or cleared work rows
    // without looking at the terminal, sale 601 would gain a second cheque or the last check would
    // not find these two rows.
    runAlone(att, QStringLiteral("INSERT INTO AUXCHEQUES (CAIXA, VALOR) VALUES (2, 5)"));

    CashSale sale;
    sale.codigoVenda = 601;
    sale.numeroCoo = 0; // none passed: the sale draws one
    sale.codigoCliente = 0;
    sale.valorDinheiro = cents(1000);
    // The delivery details lead to a row in ENTREGAS, read back near the end of the test.
    sale.nomeEntrega = QStringLiteral("ANA");
    sale.telefoneEntrega = QStringLiteral("(11)5555-1234");
    sale.enderecoEntrega = QStringLiteral("RUA A, 10");
    sale.cidadeEntrega = QStringLiteral("SANTOS");
    // The 20.00 is only noted on the delivery as TROCOPARA. It does not enter the till's change,
    // which stays 6.00, worked out from the 10.00 of cash.
    sale.trocoParaEntrega = cents(2000);
    {
        Transaction tra(att);
        recordSale(att, tra, sale);
        tra.commit();
    }

    const auto items = queryAlone(att, QStringLiteral("SELECT CODIGOPRODUTO, PRODUTO, PRECOTOTAL FROM VENDAS "
                                                      "WHERE VENDA = 601 ORDER BY SEQUENCIAL"));
    // Joining code and price in SEQUENCIAL order lets one comparison check the rows, their amounts
    // and their order, with the discount last.
    QStringList listed;
    for (const Row &row : items)
        listed << row.string(QStringLiteral("CODIGOPRODUTO")) + QLatin1Char(' ')
                      + QString::fromStdString(dec(row, "PRECOTOTAL"));
    EXPECT_EQ(listed.join(QStringLiteral(", ")).toStdString(), "A 10.00, B 3.50, XXDESCONTOXX -0.50");
    EXPECT_EQ(items.back().string(QStringLiteral("PRODUTO")), QStringLiteral("Desconto Adicional"));

    // One identity: date, time, series and receipt number of every row.
    const auto identities = queryAlone(att, QStringLiteral(
        "SELECT DISTINCT DATA, HORA, NUMEROSERIE, NUMEROCOO FROM ("
        " SELECT DATA, HORA, NUMEROSERIE, NUMEROCOO FROM VENDAS"
        " UNION ALL SELECT DATA, HORA, NUMEROSERIE, NUMEROCOO FROM CAIXA"
        " UNION ALL SELECT DATA, HORA, NUMEROSERIE, NUMEROCOO FROM VENDACARTAO)"));
    // Three items, one till row and one card row go into the union, and DISTINCT folds them into
    // one only if date, time, series and receipt number agree in all five. A clock read separately
    // for each table could give a second row here. Cheques are not in the union and are compared
    // by receipt number below.
    ASSERT_EQ(identities.size(), 1u);
    // A null receipt number becomes 0 and fails the check that follows, which demands a number
    // actually drawn.
    const std::int64_t coo = identities.front().integer(QStringLiteral("NUMEROCOO")).value_or(0);
    EXPECT_GT(coo, 0);
    EXPECT_EQ(identities.front().date(QStringLiteral("DATA")), serverToday(att));
    const auto cheques = queryAlone(att, QStringLiteral("SELECT * FROM CHEQUES"));
    ASSERT_EQ(cheques.size(), 1u);
    EXPECT_EQ(cheques.front().integer(QStringLiteral("NUMEROCOO")), coo);
    EXPECT_EQ(cheques.front().integer(QStringLiteral("VENDA")), 601);
    EXPECT_EQ(cheques.front().date(QStringLiteral("DATAENTRADA")), serverToday(att));
    EXPECT_EQ(cheques.front().date(QStringLiteral("CHEQUEPARA")), QDate(2031, 1, 10));
    // The cheque number is text, so its leading zeros must survive the copy from the work row.
    EXPECT_EQ(cheques.front().string(QStringLiteral("CHEQUENUM")), QStringLiteral("000123"));
    EXPECT_EQ(cheques.front().string(QStringLiteral("STATUS")), QStringLiteral("EM CAIXA"));
    EXPECT_EQ(dec(cheques.front(), "VALOR"), "5.00");
    const auto cards = queryAlone(att, QStringLiteral("SELECT * FROM VENDACARTAO"));
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards.front().string(QStringLiteral("BANDEIRA")), QStringLiteral("VISA"));
    EXPECT_EQ(cards.front().integer(QStringLiteral("CODIGOVENDA")), 601);
    EXPECT_EQ(dec(cards.front(), "VALORTOTAL"), "4.00");

    const auto book = queryAlone(att, QStringLiteral("SELECT * FROM CAIXA"));
    ASSERT_EQ(book.size(), 1u);
    // The row balances: 10.00 cash, 5.00 cheque and 4.00 card make 19.00, which is the 13.00 total
    // plus 6.00 change.
    EXPECT_EQ(dec(book.front(), "TOTAL"), "13.00");
    EXPECT_EQ(dec(book.front(), "DINHEIRO"), "10.00");
    EXPECT_EQ(dec(book.front(), "CHEQUE"), "5.00");
    EXPECT_EQ(dec(book.front(), "CARTAO"), "4.00");
    EXPECT_EQ(dec(book.front(), "TROCO"), "6.00");
    EXPECT_EQ(cashOfSession(att, 1), "4.00");

    const auto deliveries = queryAlone(att, QStringLiteral("SELECT * FROM ENTREGAS"));
    ASSERT_EQ(deliveries.size(), 1u);
    const Row &delivery = deliveries.front();
    EXPECT_EQ(delivery.integer(QStringLiteral("CODIGOVENDA")), 601);
    EXPECT_EQ(delivery.string(QStringLiteral("NOME")), QStringLiteral("ANA"));
    EXPECT_EQ(delivery.string(QStringLiteral("TELEFONE")), QStringLiteral("(11)5555-1234"));
    EXPECT_EQ(delivery.string(QStringLiteral("CIDADE")), QStringLiteral("SANTOS"));
    // 13.00 less the 5.00 cheque and the 4.00 card.
    EXPECT_EQ(dec(delivery, "VALOR"), "4.00"); // what the courier collects
    EXPECT_EQ(dec(delivery, "TROCOPARA"), "20.00");
    EXPECT_EQ(delivery.string(QStringLiteral("ENTREGUE")), QStringLiteral("N"));
    EXPECT_TRUE(delivery.isNull(QStringLiteral("SETORENTREGA")));

    EXPECT_EQ(stockOf(att, QStringLiteral("A")), "8.000");
    EXPECT_EQ(stockOf(att, QStringLiteral("B")), "3.000");
    EXPECT_EQ(workRowCount(att, 1), 0);
    // Terminal 2's item and cheque are still there for its own sale.
    EXPECT_EQ(workRowCount(att, 2), 2);
}

/* ------------------------------------------------------------------------ */
/* Refusals                                                                 */
/* ------------------------------------------------------------------------ */

TEST(CashSale, RefusedSalesWriteNothingAndKeepTheWorkRows)
{
    // One refused sale. The cases share one database and run in order, so each must leave stock,
    // settings and terminal 1's work rows as the next one expects them; the end of the loop sees
    // to the last two.
    struct Case
    {
        const char *what;
        std::function<void(Attachment &)> prepare; // items and settings of the sale
        CashSale sale;
        const char *message;
    };
    // Builds a sale from its number, its cash in cents and its session, leaving the terminal at
    // its default.
    const auto sale = [](std::int64_t number, std::int64_t cash, std::int64_t session = 1) {
        CashSale s;
        s.codigoVenda = number;
        s.valorDinheiro = cents(cash);
        s.idSessao = session;
        return s;
    };
    // Same shape as a discount row, but with a positive amount of 1.00. With no product behind it,
    // it must not count as an item, even though the terminal does have a work row.
    const auto surchargeOnly = [](Attachment &att) {
        ItemWrite w;
        w.codigo = QStringLiteral("0");
        w.quantidade = thousandths(0);
        w.tipoVenda = 0;
        w.pesagem = QStringLiteral("X");
        w.valorDesconto = cents(100);
        writeItemAlone(att, w);
    };
    // The amounts sit close to the limits: 999 is 9.99, one cent short of two A. Session 9 is
    // never opened by seedShop. Number 100 is taken by the sale recorded below at terminal 2, so
    // the duplicate is refused across terminals.
    const Case cases[] = {
        {"no items", [](Attachment &) {}, sale(701, 1000), "Não há nenhum item cadastrado nesta venda"},
        {"a surcharge alone", surchargeOnly, sale(702, 1000), "Não há nenhum item cadastrado nesta venda"},
        // A goes out first (codes in order), then B cannot: A comes back too.
        {"more than the stock while negative stock is blocked",
         [](Attachment &att) {
             // B has only 3.000 left after sale 100, so 5 units are too many once the block is on.
             // 50.00 covers the 22.50 due, which leaves the stock as the only reason to refuse.
             runAlone(att, QStringLiteral("UPDATE PADRAO SET BLOQUEIAESTOQUENEGATIVO = 'Y'"));
             addItem(att, "A", 1);
             addItem(att, "B", 5);
         },
         sale(703, 5000), "Quantidade ultrapassa o estoque do produto B. Estoque: 3.000"},
        {"a payment short of the total", [](Attachment &att) { addItem(att, "A", 2); }, sale(704, 999),
         "O valor pago não pode ser menor que o valor da venda na venda à vista"},
        {"no open till session", [](Attachment &att) { addItem(att, "A", 1); }, sale(705, 500, 9),
         "Não existe sessão de caixa aberta neste terminal"},
        {"a sale number already recorded", [](Attachment &att) { addItem(att, "A", 1); }, sale(100, 500),
         "A venda 100 já foi gravada"},
    };

    test::ShopDatabase db;
    Attachment att = Attachment::connect(db.userParams());
    seedShop(att);
    // Sale 100 is on record at terminal 2.
    addItem(att, "B", 1, 2);
    {
        // 3.50 pays exactly for one B. This sale brings B from 4.000 to 3.000, the stock every
        // case below must find unchanged.
        CashSale recorded = sale(100, 350);
        recorded.caixa = 2;
        Transaction tra(att);
        recordSale(att, tra, recorded);
        tra.commit();
    }
    // Both counts are lambdas so that the database is asked again after each case.
    const auto vendas = [&] { return countOf(att, QStringLiteral("SELECT COUNT(*) FROM VENDAS")); };
    const auto caixa = [&] { return countOf(att, QStringLiteral("SELECT COUNT(*) FROM CAIXA")); };
    ASSERT_EQ(vendas(), 1);
    ASSERT_EQ(caixa(), 1);

    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare(att);
        // Counted after prepare because it differs by case: none without items, two in the stock
        // case. The refusal must leave this same number, so that the operator can correct the sale
        // and try again.
        const std::int64_t workRows = workRowCount(att, 1);
        Transaction tra(att);
        // refusal gives back the text of the error instead of letting it leave the test, so the
        // transaction is still open for the commit below.
        const QString error = refusal([&] { recordSale(att, tra, c.sale); });
        EXPECT_TRUE(error.contains(utf8(c.message))) << error.toStdString();
        // Whatever the call did before refusing goes with the call, even
        // though the caller commits.
        tra.commit();

        EXPECT_EQ(vendas(), 1);
        EXPECT_EQ(caixa(), 1);
        EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM ENTREGAS")), 0);
        EXPECT_EQ(stockOf(att, QStringLiteral("A")), "10.000");
        EXPECT_EQ(stockOf(att, QStringLiteral("B")), "3.000");
        EXPECT_EQ(workRowCount(att, 1), workRows);

        // Clears terminal 1's work rows; otherwise the items of this case would be added to the
        // next one's sale and change its total and its message.
        runAlone(att, QStringLiteral("EXECUTE PROCEDURE PROC_DELETAAUXILIAR(1)"));
        // Only the stock case turns the block on, but setting it back for each case keeps them
        // independent.
        runAlone(att, QStringLiteral("UPDATE PADRAO SET BLOQUEIAESTOQUENEGATIVO = 'N'"));
    }
}

TEST(CashSale, WithoutTheBlockASaleMayTakeTheStockBelowZero)
{
    test::ShopDatabase db;
    Attachment att = Attachment::connect(db.userParams());
    seedShop(att);
    // Five B against 4.000 in stock, with the block off as seeded. They cost 17.50, paid exactly,
    // and the stock ends at 4.000 - 5.000 = -1.000.
    addItem(att, "B", 5);
    CashSale sale;
    sale.codigoVenda = 1;
    sale.valorDinheiro = cents(1750);
    Transaction tra(att);
    recordSale(att, tra, sale);
    tra.commit();
    EXPECT_EQ(stockOf(att, QStringLiteral("B")), "-1.000");
}

/* ------------------------------------------------------------------------ */
/* Several terminals at once                                                */
/* ------------------------------------------------------------------------ */

// A stock row held by a transaction that outlasts the sale's lock wait: the
// sale, recorded as the programs record it (RepeteTransacao), is not tried
// again and again but fails at once with the database's conflict, and
// nothing of it stays.
TEST(CashSale, AStockRowHeldLongerThanTheWaitFailsTheSaleWithTheDatabasesMessage)
{
    test::ShopDatabase db;
    Attachment att = Attachment::connect(db.userParams());
    // The connection that holds the row is used by this thread, while att belongs to the other
    // thread until the attempt is over.
    Attachment holder = Attachment::connect(db.userParams());
    seedShop(att);
    addItem(att, "A", 1);

    // The update is never committed, but until its transaction ends no other transaction can
    // change product A.
    Transaction held(holder);
    holder.execute(held, QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = ESTOQUEATUAL + 1 WHERE CODIGO = 'A'"));

    int tries = 0;
    // The sale runs on its own thread so that this one can limit the wait. Were it called
    // directly, endless repeats would hang the test instead of failing it.
    auto attempt = std::async(std::launch::async, [&] {
        // The same options go to the transaction and to RepeteTransacao, so both work with the
        // one-second wait.
        const TransactionOptions oneSecond{false, true, 1};
        return refusal([&] {
            RepeteTransacao(
                [&] {
                    // Counted before anything in the attempt can fail, so each run of the sale is
                    // seen, also one that ends in a conflict.
                    ++tries;
                    Transaction tra(att, oneSecond);
                    CashSale sale;
                    sale.codigoVenda = 801;
                    sale.valorDinheiro = cents(500);
                    recordSale(att, tra, sale);
                    tra.commit();
                },
                oneSecond);
        });
    });
    const bool finished = attempt.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    // Must come before the ASSERT. The future of std::async blocks in its destructor until the
    // thread ends, so returning early with the row still held could wait forever on a sale that
    // keeps trying. The rollback also undoes the extra unit, which is why A reads 10.000 below.
    held.rollback();
    ASSERT_TRUE(finished) << "the sale kept trying while the stock row was held";
    const QString error = attempt.get();
    EXPECT_TRUE(error.contains(QStringLiteral("update conflicts with concurrent update"))) << error.toStdString();
    EXPECT_EQ(tries, 1);

    EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM VENDAS")), 0);
    EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM CAIXA")), 0);
    EXPECT_EQ(stockOf(att, QStringLiteral("A")), "10.000");
    // The registered item is still waiting, so the operator can try the sale again.
    EXPECT_EQ(workRowCount(att, 1), 1);
}

// Sale 901 of A and B takes A and waits for B, which terminal 2's sale
// holds. When that sale commits, the call fails with the database's conflict
// instead of repeating the sale inside it, and once its transaction is rolled
// back nothing of it stays: A keeps its stock, the work rows stay for the
// caller's next try.
TEST(CashSale, ASaleThatLosesAStockRowToACommittedSaleFailsAndLeavesNothingOnceRolledBack)
{
    test::ShopDatabase db;
    // Three connections take part: att records sale 901, other holds sale 902 open, and prober
    // looks on from outside, since att is blocked while it waits.
    Attachment att = Attachment::connect(db.userParams());
    Attachment other = Attachment::connect(db.userParams());
    Attachment prober = Attachment::connect(db.userParams());
    seedShop(att);
    addItem(att, "A", 1);
    addItem(att, "B", 1);
    addItem(att, "B", 1, 2);

    Transaction held(other);
    // Recorded but not yet committed, sale 902 keeps the stock row of B for itself. It sells no A,
    // so sale 901 can take A first and then has to wait.
    CashSale otherSale;
    otherSale.codigoVenda = 902;
    otherSale.caixa = 2;
    otherSale.valorDinheiro = cents(350);
    recordSale(other, held, otherSale);
    // Started before sale 901, because recordSale will block this thread. It commits held once att
    // is seen waiting with product A taken. The probe sets the stock to its own value, so it
    // changes nothing even if it gets through.
    std::future<bool> released = commitWhenWaiting(
        prober, attachmentId(att), held, QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = ESTOQUEATUAL WHERE CODIGO = 'A'"));

    // The transaction lives inside the lambda, so the error destroys it uncommitted and its
    // changes are rolled back before the checks below. The 10.00 covers the 8.50 due, so payment
    // cannot be the reason for the refusal.
    const QString error = refusal([&] {
        Transaction tra(att);
        CashSale sale;
        sale.codigoVenda = 901;
        sale.valorDinheiro = cents(1000);
        recordSale(att, tra, sale);
        tra.commit();
    });
    // Waits for the helper to finish. False means the intended overlap did not happen, and the
    // checks that follow would then prove nothing.
    ASSERT_TRUE(released.get()) << "sale 901 was never seen waiting for B with product A taken";
    EXPECT_TRUE(error.contains(QStringLiteral("update conflicts with concurrent update"))) << error.toStdString();

    EXPECT_EQ(stockOf(att, QStringLiteral("A")), "10.000");
    // One B went to sale 902, which did commit; the single till row counted below is also its own.
    EXPECT_EQ(stockOf(att, QStringLiteral("B")), "3.000");
    EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM VENDAS WHERE VENDA = 901")), 0);
    EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM CAIXA")), 1);
    EXPECT_EQ(workRowCount(att, 1), 2);
}

// Runs the same test once per database mode, because locks between connections are the point here
// and both modes have to handle them.
class CashSaleConcurrency : public ::testing::TestWithParam<DbMode>
{
protected:
    // Skipping in SetUp keeps the test body from running at all when the mode needs a server that
    // is not there.
    void SetUp() override { DOLVERO_SKIP_WITHOUT_SERVER(GetParam()); }
};

// Four terminals, each on its own connection, record fifty sales of the
// same three products between them as fast as they can, each sale run again
// when it loses a stock row to another terminal's (RepeteTransacao), as the
// programs do. Terminals register the products in different orders. Each
// product's stock ends at its start less what was sold, every sale is
// recorded once, and no conflict over a stock row reaches a terminal.
TEST_P(CashSaleConcurrency, FourTerminalsSellingTheSameProductsAllLand)
{
    // The terminals share the fifty sales and do not have a fixed quota, so the checks at the end
    // rely on the total and never on who recorded what.
    constexpr int kTerminals = 4;
    constexpr int kSales = 50;

    test::ShopDatabase db(GetParam());
    {
        Attachment att = Attachment::connect(db.userParams());
        Transaction tra(att);
        // 1000000 thousandths are 1000 units, far more than fifty sales can take, so stock never
        // runs out and conflicts are the only obstacle.
        insertSaleProduct(att, tra, QStringLiteral("P1"), 500, 1000000);
        insertSaleProduct(att, tra, QStringLiteral("P2"), 300, 1000000);
        insertSaleProduct(att, tra, QStringLiteral("P3"), 250, 1000000);
        for (int t = 1; t <= kTerminals; ++t)
            openTillSession(att, tra, t, 1);
        tra.commit();
    }
    const ConnectParams params = db.userParams();

    // Hands out the sale numbers 0 to 49. The atomic increment gives each number to one terminal
    // only, and a terminal stops when it draws 50 or more.
    std::atomic<int> next{0};
    // Guards errors, since a QStringList must not be appended to from several threads at once.
    std::mutex errorsMutex;
    QStringList errors;
    const auto terminal = [&](std::int64_t caixa) {
        // A database error ends this terminal's loop and is noted with its number, while the
        // others go on taking sales. Exceptions of other types come out of get() below.
        try {
            Attachment att = Attachment::connect(params);
            for (int n = next++; n < kSales; n = next++) {
                // Every sale: 2 x P1 and 1 x P2, every third also 1 x P3.
                std::vector<std::pair<const char *, std::int64_t>> items = {{"P1", 2000}, {"P2", 1000}};
                if (n % 3 == 0)
                    items.push_back({"P3", 1000});
                // Even terminals register P3, P2, P1 where odd ones register P1, P2, P3. If
                // recordSale took the stock rows in that order, two terminals could each hold a
                // row the other waits for.
                if (caixa % 2 == 0)
                    std::reverse(items.begin(), items.end());
                // Item numbers start again at 1 for each sale.
                std::int64_t itemNumber = 0;
                for (const auto &[code, qty] : items) {
                    ItemWrite w;
                    w.codigo = QString::fromLatin1(code);
                    w.quantidade = thousandths(qty);
                    w.caixa = caixa;
                    w.item = ++itemNumber;
                    writeItemAlone(att, w);
                }
                CashSale sale;
                {
                    // Both numbers are drawn once, outside the repeated part. Each new try of the
                    // sale then carries the same sale and receipt number, and a lost attempt
                    // cannot leave the sale with a second identity.
                    Transaction numbers(att);
                    sale.codigoVenda = att.generatorValue(numbers, QStringLiteral("GEN_CODIGOVENDA"));
                    sale.numeroCoo = att.generatorValue(numbers, QStringLiteral("GEN_NUMEROCOO"));
                    numbers.commit();
                }
                sale.caixa = caixa;
                // 50.00 covers the dearest sale: 10.00 for P1, 3.00 for P2 and 2.50 for P3 make
                // 15.50.
                sale.valorDinheiro = cents(5000);
                // The transaction is created inside the lambda, because each repeat needs a new
                // one after a conflict. The work rows were written before it, in transactions of
                // their own, so a failed try does not lose them.
                RepeteTransacao([&] {
                    Transaction tra(att);
                    recordSale(att, tra, sale);
                    tra.commit();
                });
            }
        } catch (const FbError &e) {
            std::lock_guard lock(errorsMutex);
            errors << QStringLiteral("terminal %1: %2").arg(caixa).arg(e.text());
        }
    };
    std::vector<std::future<void>> running;
    // launch::async forces a thread per terminal; the default policy might defer them and run one
    // after another, with no competition at all.
    for (int t = 1; t <= kTerminals; ++t)
        running.push_back(std::async(std::launch::async, terminal, std::int64_t(t)));
    // All terminals must be finished before errors and the stock are read, and before the
    // variables they capture by reference go away.
    for (auto &r : running)
        r.get();

    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    Attachment att = db.connectAdmin();
    // (50 + 2) / 3 is 17, for sales 0 to 48 in steps of three.
    constexpr int kWithP3 = (kSales + 2) / 3; // sales 0, 3, 6, ...
    // Expected are 900.000, 950.000 and 983.000. A lost update would leave more stock than this,
    // and a sale applied twice would leave less.
    EXPECT_EQ(stockOf(att, QStringLiteral("P1")), std::to_string(1000 - 2 * kSales) + ".000");
    EXPECT_EQ(stockOf(att, QStringLiteral("P2")), std::to_string(1000 - kSales) + ".000");
    EXPECT_EQ(stockOf(att, QStringLiteral("P3")), std::to_string(1000 - kWithP3) + ".000");
    EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(DISTINCT VENDA) FROM VENDAS")), kSales);
    // Two rows per sale and one more for each sale with P3: 100 + 17 = 117.
    EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM VENDAS")), 2 * kSales + kWithP3);
    EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM CAIXA")), kSales);
    // Lists sales whose rows disagree on receipt number or terminal, which would mean that items
    // of two sales were mixed; none may exist.
    EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM (SELECT VENDA FROM VENDAS GROUP BY VENDA "
                                          "HAVING COUNT(DISTINCT NUMEROCOO) > 1 OR COUNT(DISTINCT TERMINAL) > 1)")),
              0);
    // Till and items must add up to the same amount: 50 times 13.00 plus 17 times 2.50 is 692.50.
    EXPECT_EQ(decimalOf(att, QStringLiteral("SELECT SUM(TOTAL) FROM CAIXA")),
              decimalOf(att, QStringLiteral("SELECT SUM(PRECOTOTAL) FROM VENDAS")));
    EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM AUXVENDAS")), 0);
}

// Names each run after its mode, so that a failure shows which one it was.
INSTANTIATE_TEST_SUITE_P(Modes, CashSaleConcurrency, ::testing::Values(DbMode::Embedded, DbMode::Server),
                         [](const auto &info) { return test::modeName(info.param); });

} // namespace
