// The customer's statement (PROC_FICHA) and the agreement key of the
// customers, as the structure scripts leave them.

#include "common/scripts/DatabaseCreator.h"
#include "common/scripts/ScriptRunner.h"
#include "common/fb/Attachment.h"
#include "common/fb/Transaction.h"
#include "tests/support/DbTestHelpers.h"
#include "tests/support/ShopDatabase.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::fb;

namespace {

// A statement line of the customer: "description debit credit fine balance request".
QStringList fichaDoCliente(test::ShopDatabase &db, std::int64_t cliente)
{
    // Rows keep the order the procedure returns them in, so comparing the whole list checks the
    // order as well as the values.
    QStringList linhas;
    for (const Row &linha : db.query(QStringLiteral("SELECT * FROM PROC_FICHA(?)"), {cliente}))
        linhas << QStringList{linha.string(QStringLiteral("DESCRICAO")), displayText(linha[QStringLiteral("DEBITO")]),
                              displayText(linha[QStringLiteral("CREDITO")]), displayText(linha[QStringLiteral("MULTA")]),
                              displayText(linha[QStringLiteral("SALDO")]),
                              displayText(linha[QStringLiteral("SOLICITACAOFP")])}
                      .join(u' ');
    return linhas;
}

TEST(FichaDoCliente, LinesComeInDateAndTimeOrderWithTheBalanceAfterEach)
{
    test::ShopDatabase db;
    // Written out of order; a fine paid does not move the balance.
    const char *linhas[] = {
        "(12, '2026-03-15', '09:00:00', 'RECEBIMENTO 7', 0, 80, 1.5, 7, NULL)",
        "(12, '2026-03-01', '10:00:00', 'VENDA A PRAZO 801', 200, 0, 0, 801, NULL)",
        "(12, '2026-03-15', '08:00:00', 'VENDA A PRAZO 805', 50, 0, 0, 805, 44)",
        "(13, '2026-03-02', '10:00:00', 'OUTRO CLIENTE', 999, 0, 0, 802, NULL)",
        "(12, '2026-03-20', '10:00:00', 'RECEBIMENTO 9', NULL, 200, NULL, 9, NULL)",
    };
    // Each row is its own INSERT, run in array order, so the receipt of 15 March is stored before
    // both sales that must precede it in the statement.
    for (const char *linha : linhas)
        db.execute(QStringLiteral("INSERT INTO FICHA (CODIGO, DATA, HORA, DESCRICAO, DEBITO, CREDITO, MULTA, RECIBO,"
                                  " SOLICITACAOFP) VALUES ")
                   + QLatin1String(linha));
    // The balance runs 200, then 200 + 50 = 250, 250 - 80 = 170 and 170 - 200 = -30; the 1,50 fine
    // is shown but not subtracted. On 15 March the 08:00 sale comes before the 09:00 receipt. NULL
    // amounts and a NULL request come out as 0,00 and 0, and the 999 of customer 13 stays out.
    EXPECT_EQ(fichaDoCliente(db, 12), (QStringList{QStringLiteral("VENDA A PRAZO 801 200,00 0,00 0,00 200,00 0"),
                                                   QStringLiteral("VENDA A PRAZO 805 50,00 0,00 0,00 250,00 44"),
                                                   QStringLiteral("RECEBIMENTO 7 0,00 80,00 1,50 170,00 0"),
                                                   QStringLiteral("RECEBIMENTO 9 0,00 200,00 0,00 -30,00 0")}));
    // A customer without rows in FICHA gets no line at all, not a line with a zero balance.
    EXPECT_TRUE(fichaDoCliente(db, 14).isEmpty());
}

// A database of the scripts before the agreement key, with customers naming
// agreements that exist, that do not, and 0; then the update.
TEST(ChaveDoConvenio, TheUpdateClearsCodesThatNameNoAgreementBeforeTheKey)
{
    test::ScratchDir anteriores;
    const QDir todos(defaultScriptsFolder());
    for (const QString &nome : todos.entryList(QDir::Files)) {
        // The first four characters of the name are the script number: 0024 is copied, 0025 and
        // later stay pending for the runner. A name that does not start with a number converts to
        // 0 and is copied too.
        if (nome.left(4).toInt() < 25) {
            ASSERT_TRUE(QFile::copy(todos.filePath(nome), anteriores.path(nome))) << nome.toStdString();
        }
    }
    const ConnectParams params =
        test::adminParams(test::DbMode::Embedded, test::uniqueDatabaseName(QStringLiteral("chaveconvenio")));
    createFirstDatabase(params, anteriores.path());
    Attachment att = Attachment::connect(params);
    {
        Transaction tra(att);
        att.execute(tra, QStringLiteral("INSERT INTO CONVENIOS (CODIGO, NOME) VALUES (3, 'PREFEITURA')"));
        for (const char *cliente : {"(12, 3)", "(13, 9)", "(14, 0)", "(15, NULL)"})
            att.execute(tra, QStringLiteral("INSERT INTO CLIENTES (CODIGO, CONVENIOS) VALUES ") + QLatin1String(cliente));
        // Committed before the runner starts, so the update finds these customers already in the
        // table.
        tra.commit();
    }
    ScriptRunner runner(att);
    // A lower bound, so scripts added later do not break the test.
    EXPECT_GE(runner.applyPending(defaultScriptsFolder()), 1);
    QStringList convenios;
    for (const Row &linha : test::queryAlone(att, QStringLiteral("SELECT CODIGO, CONVENIOS FROM CLIENTES ORDER BY CODIGO")))
        convenios << displayText(linha[0]) + u'=' + displayText(linha[1]);
    // Only 12 keeps its code, since agreement 3 exists. The unknown 9 and the 0 end up empty, just
    // like the NULL of customer 15.
    EXPECT_EQ(convenios, (QStringList{QStringLiteral("12=3"), QStringLiteral("13="), QStringLiteral("14="),
                                      QStringLiteral("15=")}));
    // The key now holds.
    Transaction tra(att);
    // Agreement 9 was never inserted, so the statement itself must fail, without waiting for a
    // commit.
    EXPECT_THROW(att.execute(tra, QStringLiteral("UPDATE CLIENTES SET CONVENIOS = 9 WHERE CODIGO = 12")), std::exception);
    tra.rollback();
    att.dropDatabase();
}

} // namespace
