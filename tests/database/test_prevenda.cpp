// The pre-sale: PROC_PREVENDA saving a terminal's items, and the two sale
// procedures selling one: the pre-sale marked sold, and a pre-sale already
// sold or cancelled refused under a row lock.

#include "common/fb/FbError.h"
#include "common/fb/Transaction.h"
#include "tests/database/SaleTestHelpers.h"
#include "tests/support/DbTestHelpers.h"
#include "tests/support/ShopDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

using namespace dolvero;
using namespace dolvero::fb;
using namespace dolvero::test;

namespace {

// Products A (5.00) and B (3.50), customer 12, till sessions 1 at
// terminals 1 and 2.
void seedPreVendaShop(Attachment &att)
{
    Transaction tra(att);
    // The totals the tests expect are plain units times price, such as 2 x 5.00 = 10.00, so the
    // shop's discount is set to zero.
    att.execute(tra, QStringLiteral("UPDATE PADRAO SET DESCONTO = 0, BLOQUEIAESTOQUENEGATIVO = 'N'"));
    insertSaleProduct(att, tra, QStringLiteral("A"), 500, 10000);
    insertSaleProduct(att, tra, QStringLiteral("B"), 350, 4000);
    att.execute(tra, QStringLiteral("INSERT INTO CLIENTES (CODIGO, NOME) VALUES (12, 'MARIA DA SILVA')"));
    openTillSession(att, tra, 1, 1);
    openTillSession(att, tra, 2, 1);
    tra.commit();
}

// Puts one line into a terminal's work, from which PROC_PREVENDA and the sale procedures later
// take their items by terminal number.
void preVendaItem(Attachment &att, const char *code, std::int64_t units, std::int64_t terminal, std::int64_t item)
{
    ItemWrite w;
    w.codigo = QString::fromLatin1(code);
    // Whole units become thousandths: 2 gives 2000, which the tests read back as 2.000.
    w.quantidade = thousandths(units * 1000);
    w.caixa = terminal;
    w.item = item;
    writeItemAlone(att, w);
}

// PROC_PREVENDA of terminal 1 for customer 12, seller 7; the new number.
std::int64_t savePreVenda(Attachment &att, const QString &tipo, std::int64_t entradaCents, std::int64_t parcelas)
{
    Transaction tra(att);
    // The values are bound by position, in the order PROC_PREVENDA declares its parameters: after
    // the delivery address come sector 2, change for 50.00, agreement 0 and seller 7, then the
    // entry and the number of instalments. Moving one value shifts the meaning of those after it.
    att.execute(tra,
                QStringLiteral("EXECUTE PROCEDURE PROC_PREVENDA(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                               "?, ?, ?)"),
                {std::int64_t(1), tipo, std::int64_t(12), QStringLiteral("MARIA DA SILVA"),
                 QStringLiteral("123.456.789-09"), QStringLiteral("RUA A, 10"), QStringLiteral("JOAO"),
                 QStringLiteral("3333-4444"), QStringLiteral("RUA B, 20"), QStringLiteral("CENTRO"),
                 QStringLiteral("CIDADE"), std::int64_t(2), cents(5000), std::int64_t(0), std::int64_t(7),
                 cents(entradaCents), parcelas, std::int64_t(0), QStringLiteral("VEND"), QStringLiteral("x"),
                 QString()});
    tra.commit();
    // The procedure has no output, so its number is read back as the highest one. This comes after
    // the commit because countOf is not given the saving transaction, and it holds while nobody
    // else saves a pre-sale in this database.
    return countOf(att, QStringLiteral("SELECT MAX(PREVENDA) FROM DADOSPREVENDA"));
}

TEST(PreVenda, SavesTheTerminalsItemsInstalmentsAndEntryAndKeepsTheWorkRows)
{
    test::ShopDatabase db;
    Attachment att = Attachment::connect(db.userParams());
    seedPreVendaShop(att);
    // Terminal 1 holds 2 x 5.00 + 1 x 3.50 = 13.50, the total expected in the header. The line of
    // terminal 2 must not show up in it.
    preVendaItem(att, "A", 2, 1, 1);
    preVendaItem(att, "B", 1, 1, 2);
    preVendaItem(att, "A", 1, 2, 1); // another terminal's work
    {
        Transaction tra(att);
        // The later instalment is inserted first, so the expected list shows that the procedure
        // orders them by due date and not by entry. With the entry of 5.00 they add up to the
        // total: 5.00 + 5.00 + 3.50 = 13.50.
        att.execute(tra, QStringLiteral("INSERT INTO AUXPARCELAMENTO (CAIXA, VENCIMENTO, VALOR) VALUES "
                                        "(1, DATE '2027-02-10', 3.5)"));
        att.execute(tra, QStringLiteral("INSERT INTO AUXPARCELAMENTO (CAIXA, VENCIMENTO, VALOR) VALUES "
                                        "(1, DATE '2027-01-10', 5)"));
        tra.commit();
    }
    // Three instalments here count the entry as one of them: it becomes the ENTRADA row beside the
    // two rows of AUXPARCELAMENTO.
    const std::int64_t primeira = savePreVenda(att, QStringLiteral("PRAZO"), 500, 3);
    // Saves the same work rows a second time, which is possible because the first save left them
    // in place, and takes the next number.
    const std::int64_t segunda = savePreVenda(att, QStringLiteral("VISTA"), 0, 0);
    EXPECT_EQ(segunda, primeira + 1);

    Transaction tra(att, TransactionOptions::reading());
    const auto header = att.query(tra, QStringLiteral("SELECT * FROM DADOSPREVENDA WHERE PREVENDA = ?"), {primeira});
    ASSERT_EQ(header.size(), 1u);
    const Row &h = header.front();
    EXPECT_EQ(h.string(QStringLiteral("TIPO")), QStringLiteral("PRAZO"));
    EXPECT_EQ(*h.integer(QStringLiteral("CODIGOCLIENTE")), 12);
    EXPECT_EQ(h.string(QStringLiteral("BAIRROENTREGA")), QStringLiteral("CENTRO"));
    EXPECT_EQ(dec(h, "TROCOPARA"), "50.00");
    EXPECT_EQ(dec(h, "VALORENTRADA"), "5.00");
    EXPECT_EQ(*h.integer(QStringLiteral("NUMEROPARCELAS")), 3);
    EXPECT_EQ(dec(h, "VALORTOTAL"), "13.50");
    // A pre-sale not yet sold has receipt number 0 and null in CONSOLIDADA and NUMEROSERIEECF; the
    // sale tests below check how a sale fills these in.
    EXPECT_EQ(*h.integer(QStringLiteral("NUMEROCOO")), 0);
    EXPECT_EQ(h.string(QStringLiteral("CANCELADA")), QStringLiteral("N"));
    EXPECT_TRUE(h.isNull(QStringLiteral("CONSOLIDADA")));
    EXPECT_TRUE(h.isNull(QStringLiteral("NUMEROSERIEECF")));
    EXPECT_EQ(*h.date(QStringLiteral("DATA")), serverToday(att));
    EXPECT_EQ(h.string(QStringLiteral("USUARIOVENDEDOR")), QStringLiteral("VEND"));

    QStringList itens;
    for (const Row &r : att.query(tra, QStringLiteral("SELECT ITEM, CODIGOVENDEDOR, CODIGOPRODUTO, QUANTIDADE, "
                                                      "VALORTOTAL FROM PREVENDA WHERE PREVENDA = ? ORDER BY SEQUENCIAL"),
                                  {primeira}))
        itens << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(*r.integer(QStringLiteral("ITEM")))
                     .arg(*r.integer(QStringLiteral("CODIGOVENDEDOR")))
                     .arg(r.string(QStringLiteral("CODIGOPRODUTO")), QString::fromStdString(dec(r, "QUANTIDADE")),
                          QString::fromStdString(dec(r, "VALORTOTAL")));
    // The 7 is the seller passed to the procedure, repeated on each item.
    EXPECT_EQ(itens, (QStringList{QStringLiteral("1 7 A 2.000 10.00"), QStringLiteral("2 7 B 1.000 3.50")}));

    QStringList parcelas;
    for (const Row &r : att.query(tra, QStringLiteral("SELECT VENCIMENTO, DESCRICAO, VALOR, ENTRADA FROM "
                                                      "PARCELASPREVENDA WHERE PREVENDA = ? ORDER BY SEQUENCIAL"),
                                  {primeira}))
        parcelas << QStringLiteral("%1 %2 %3 %4")
                        .arg(r.date(QStringLiteral("VENCIMENTO"))->toString(Qt::ISODate), r.string(QStringLiteral("DESCRICAO")),
                             QString::fromStdString(dec(r, "VALOR")), r.string(QStringLiteral("ENTRADA")));
    // The entry is the last row written, dated with the server's today and marked Y. It stays out
    // of the numbering, which runs 1/2 and 2/2.
    EXPECT_EQ(parcelas, (QStringList{QStringLiteral("2027-01-10 PARCELA 1/2 5.00 N"),
                                     QStringLiteral("2027-02-10 PARCELA 2/2 3.50 N"),
                                     serverToday(att).toString(Qt::ISODate) + QStringLiteral(" ENTRADA 5.00 Y")}));
    // The second save had an entry of zero, so it has the two instalments and no ENTRADA row.
    EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM PARCELASPREVENDA WHERE PREVENDA = ?"), {segunda}), 2);

    // The work rows stay.
    EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM AUXVENDAS WHERE CAIXA = 1")), 2);
    EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM AUXPARCELAMENTO WHERE CAIXA = 1")), 2);

    // Nothing to save: refused, nothing written.
    const QString erro = refusal([&] {
        // Terminal 3 has no work rows. The transaction is not committed, so it ends with the
        // exception that refusal turns into text.
        Transaction t(att);
        att.execute(t, QStringLiteral("EXECUTE PROCEDURE PROC_PREVENDA(3, 'VISTA', 0, '', '', '', '', '', '', '', '', "
                                      "0, 0, 0, 0, 0, 0, 0, '', '', '')"));
    });
    EXPECT_TRUE(erro.contains(utf8("Não há nenhum item cadastrado nesta venda!!!"))) << erro.toStdString();
    EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM DADOSPREVENDA")), 2);
}

// Records the sale of terminal `caixa` for the pre-sale, cash or credit.
void sellPreVenda(Attachment &att, Transaction &tra, bool prazo, std::int64_t caixa, std::int64_t venda,
                  std::int64_t preVenda)
{
    // Leaves the commit to the caller, which lets the test below keep the first sale open and its
    // lock held. A preVenda of 0 means a sale without a pre-sale.
    if (prazo) {
        CreditSale s;
        s.codigoVenda = venda;
        s.caixa = caixa;
        s.codigoCliente = 12;
        s.nomeCliente = QStringLiteral("MARIA DA SILVA");
        s.numeroParcelas = 2;
        s.preVenda = preVenda;
        recordCreditSale(att, tra, s);
    } else {
        CashSale s;
        s.codigoVenda = venda;
        s.caixa = caixa;
        // 100.00 in cash covers the 10.00 of two units of A that the tests sell.
        s.valorDinheiro = cents(10000);
        s.preVenda = preVenda;
        recordSale(att, tra, s);
    }
}

// The flag in the tuple chooses the credit sale when true and the cash sale when false; the second
// value is the way the database is opened.
class PreVendaSale : public ::testing::TestWithParam<std::tuple<bool, DbMode>>
{
};

TEST_P(PreVendaSale, ASoldPreVendaIsMarkedAndASecondSaleOfItIsRefusedUnderItsLock)
{
    const auto [prazo, modo] = GetParam();
    test::ShopDatabase db(modo);
    Attachment att = Attachment::connect(db.userParams());
    // The two terminals need separate connections, so that one can run into the row the other has
    // locked.
    Attachment outro = Attachment::connect(db.userParams());
    seedPreVendaShop(att);
    preVendaItem(att, "A", 2, 1, 1);
    const std::int64_t numero = savePreVenda(att, prazo ? QStringLiteral("PRAZO") : QStringLiteral("VISTA"), 0, 2);
    // Both terminals have loaded it.
    preVendaItem(att, "A", 2, 2, 1);

    // Terminal 1 sells it and has not committed yet: terminal 2, not
    // waiting, meets the lock and writes nothing.
    Transaction primeira(att);
    // Left uncommitted until the refusal below has been collected: the open transaction is what
    // holds the lock on the pre-sale.
    sellPreVenda(att, primeira, prazo, 1, 501, numero);
    const QString conflito = refusal([&] {
        Transaction t(outro, TransactionOptions{false, false, 0});
        sellPreVenda(outro, t, prazo, 2, 502, numero);
        t.commit();
    });
    // Firebird may word the same clash either way, so both texts are accepted.
    EXPECT_TRUE(conflito.contains(QStringLiteral("lock conflict")) || conflito.contains(QStringLiteral("update conflicts")))
        << conflito.toStdString();
    primeira.commit();

    // Called at once, so the reading transaction ends before the test goes on. The lambda returns
    // the row by value, and it outlives the query's result.
    const auto header = [&] {
        Transaction t(att, TransactionOptions::reading());
        return att.query(t, QStringLiteral("SELECT CONSOLIDADA, NUMEROSERIEECF, NUMEROCOO, CANCELADA FROM DADOSPREVENDA "
                                           "WHERE PREVENDA = ?"),
                         {numero})
            .front();
    }();
    EXPECT_EQ(header.string(QStringLiteral("CONSOLIDADA")), QStringLiteral("Y"));
    EXPECT_EQ(header.string(QStringLiteral("NUMEROSERIEECF")), QStringLiteral("NAOFISCAL"));
    // MAX over the one row of sale 501 just fetches its number through countOf.
    const std::int64_t coo = countOf(att, QStringLiteral("SELECT MAX(NUMEROCOO) FROM VENDAS WHERE VENDA = 501"));
    // An unsold pre-sale has 0 here, so without this check the comparison below would also hold if
    // neither number had been set.
    EXPECT_NE(coo, 0);
    EXPECT_EQ(*header.integer(QStringLiteral("NUMEROCOO")), coo);
    EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM VENDAS WHERE VENDA = 501 AND PREVENDA = ?"), {numero}), 1);

    // Run again once the first committed: the database's refusal.
    const QString vendida = refusal([&] {
        Transaction t(outro);
        sellPreVenda(outro, t, prazo, 2, 502, numero);
        // Reached if the sale is let through by mistake; it would then stay in the database and be
        // found by the count of sale 502 below.
        t.commit();
    });
    EXPECT_TRUE(vendida.contains(QStringLiteral("Transação não permitida!!! Já foi feita uma venda para a Pré-Venda %1 por outro terminal!!!")
                                     .arg(numero)))
        << vendida.toStdString();
    EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM VENDAS WHERE VENDA = 502")), 0);
    // The refused sale left terminal 2's work row in place, which sale 505 at the end uses.
    EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM AUXVENDAS WHERE CAIXA = 2")), 1);

    // A cancelled one, and one that does not exist.
    preVendaItem(att, "B", 1, 1, 1);
    const std::int64_t outra = savePreVenda(att, prazo ? QStringLiteral("PRAZO") : QStringLiteral("VISTA"), 0, 2);
    {
        // Cancelled by a direct update and committed, so that the other connection sees it.
        Transaction t(att);
        att.execute(t, QStringLiteral("UPDATE DADOSPREVENDA SET CANCELADA = 'Y' WHERE PREVENDA = ?"), {outra});
        t.commit();
    }
    const QString cancelada = refusal([&] {
        Transaction t(outro);
        sellPreVenda(outro, t, prazo, 2, 503, outra);
    });
    EXPECT_TRUE(cancelada.contains(QStringLiteral("Transação não permitida!!! A Pré-Venda %1 já foi cancelada por outro terminal!!!")
                                       .arg(outra)))
        << cancelada.toStdString();
    const QString inexistente = refusal([&] {
        Transaction t(outro);
        sellPreVenda(outro, t, prazo, 2, 504, 9999);
    });
    EXPECT_TRUE(inexistente.contains(QStringLiteral("A Pré-Venda 9999 não foi encontrada!!!"))) << inexistente.toStdString();

    // A sale without a pre-sale touches none.
    {
        Transaction t(outro);
        sellPreVenda(outro, t, prazo, 2, 505, 0);
        t.commit();
    }
    // Still the one sold first: neither the refused sales nor the one without a pre-sale marked
    // another.
    EXPECT_EQ(countOf(att, QStringLiteral("SELECT COUNT(*) FROM DADOSPREVENDA WHERE CONSOLIDADA = 'Y'")), 1);
}

// Two kinds of sale by two database modes give four cases.
INSTANTIATE_TEST_SUITE_P(VistaEPrazo, PreVendaSale,
                         ::testing::Combine(::testing::Values(false, true),
                                            ::testing::Values(DbMode::Embedded, DbMode::Server)),
                         [](const ::testing::TestParamInfo<std::tuple<bool, DbMode>> &info) {
                             // Test names may hold letters and digits and must differ, so the
                             // parts are simply joined: credit on a server becomes PrazoServidor.
                             return std::string(std::get<0>(info.param) ? "Prazo" : "Vista")
                                    + (std::get<1>(info.param) == DbMode::Server ? "Servidor" : "Embutido");
                         });

} // namespace
