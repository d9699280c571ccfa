// The keys of the income and expense entries, as the structure scripts
// leave them on a database written before them.

#include "common/fb/Attachment.h"
#include "common/fb/Transaction.h"
#include "common/scripts/DatabaseCreator.h"
#include "common/scripts/ScriptRunner.h"
#include "tests/support/DbTestHelpers.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::fb;

namespace {

// Entries naming accounts, ledger items and suppliers that exist, that do
// not, and none; then the update.
TEST(ChavesDespesasReceitas, TheUpdateClearsCodesThatNameNoRowBeforeTheKeys)
{
    // Holds only the scripts that come before the keys, so the first database is built in the old
    // structure and the later update has real work to do.
    test::ScratchDir anteriores;
    const QDir todos(defaultScriptsFolder());
    for (const QString &nome : todos.entryList(QDir::Files)) {
        // The first four characters of the name are its number: 0027 is copied, 0028 is not. toInt
        // gives 0 for a name that doesn't start with digits, so such a file is copied too.
        if (nome.left(4).toInt() < 28) {
            ASSERT_TRUE(QFile::copy(todos.filePath(nome), anteriores.path(nome))) << nome.toStdString();
        }
    }
    const ConnectParams params =
        test::adminParams(test::DbMode::Embedded, test::uniqueDatabaseName(QStringLiteral("chavesdespesas")));
    createFirstDatabase(params, anteriores.path());
    Attachment att = Attachment::connect(params);
    {
        // Committed and closed before the runner starts, so that the scripts find the rows already
        // stored.
        Transaction tra(att);
        att.execute(tra, QStringLiteral("INSERT INTO CONTASFINANCEIRAS (CODIGO, DESCRICAO) VALUES (1, 'CAIXA')"));
        att.execute(tra, QStringLiteral("INSERT INTO LANCAMENTOSFINANCEIROS (CODIGO, NOME, TIPO) VALUES (2, 'LUZ', 'D')"));
        att.execute(tra, QStringLiteral("INSERT INTO FORNECEDORES (CODIGO, NOME) VALUES (3, 'CPFL')"));
        // Entry 10 names three rows that exist, 11 three that don't, 12 none, and 13 mixes valid
        // codes with a 0 that matches no ledger item. Without the keys the engine takes them all.
        for (const char *entrada : {"(10, 1, 2, 3)", "(11, 9, 8, 7)", "(12, NULL, NULL, NULL)", "(13, 1, 0, 3)"})
            att.execute(tra, QStringLiteral("INSERT INTO DESPESASERECEITAS (MOVIMENTO, CONTADESTINO,"
                                            " LANCAMENTOFINANCEIRO, FORNECEDOR) VALUES ")
                                 + QLatin1String(entrada));
        tra.commit();
    }
    // Given the full folder, the runner has the scripts from 28 on still to apply. At least one is
    // asked for, not an exact count, so new scripts don't break the test.
    ScriptRunner runner(att);
    EXPECT_GE(runner.applyPending(defaultScriptsFolder()), 1);
    QStringList entradas;
    for (const Row &linha : test::queryAlone(att, QStringLiteral("SELECT MOVIMENTO, CONTADESTINO, LANCAMENTOFINANCEIRO,"
                                                                 " FORNECEDOR FROM DESPESASERECEITAS ORDER BY 1")))
        entradas << QStringList{displayText(linha[0]), displayText(linha[1]), displayText(linha[2]),
                                displayText(linha[3])}
                        .join(u' ');
    // A null shows as empty text between the joining spaces, so 13 has two spaces where its 0 was
    // cleared while its valid codes 1 and 3 stay.
    EXPECT_EQ(entradas, (QStringList{QStringLiteral("10 1 2 3"), QStringLiteral("11   "), QStringLiteral("12   "),
                                     QStringLiteral("13 1  3")}));
    // The keys now hold both ways.
    for (const char *comando : {"UPDATE DESPESASERECEITAS SET CONTADESTINO = 9 WHERE MOVIMENTO = 10",
                                "UPDATE DESPESASERECEITAS SET LANCAMENTOFINANCEIRO = 9 WHERE MOVIMENTO = 10",
                                "UPDATE DESPESASERECEITAS SET FORNECEDOR = 9 WHERE MOVIMENTO = 10",
                                "DELETE FROM CONTASFINANCEIRAS WHERE CODIGO = 1",
                                "DELETE FROM LANCAMENTOSFINANCEIROS WHERE CODIGO = 2",
                                "DELETE FROM FORNECEDORES WHERE CODIGO = 3"}) {
        // Each command gets its own transaction, rolled back, so none affects the next. Code 9
        // exists in no table, and entry 10 still refers to the rows being deleted.
        Transaction tra(att);
        EXPECT_THROW(att.execute(tra, QLatin1String(comando)), std::exception) << comando;
        tra.rollback();
    }
    att.dropDatabase();
}

} // namespace
