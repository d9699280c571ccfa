/*
 * Provokes real Firebird failures and checks how FbError sorts and words them. The first two tests
 * try a missing file, a port without a listener and a wrong password, and expect each failure to
 * match its own kind and not another. The last one builds an embedded database whose procedures
 * and trigger raise an exception, then compares the short text meant for the operator with the
 * full status text. Each of its cases runs in a new transaction, so a failed statement does not
 * affect the next one.
 */
#include "common/fb/Attachment.h"
#include "common/fb/FbError.h"
#include "common/fb/Transaction.h"
#include "tests/support/TestDatabase.h"

#include <ibase.h>

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::fb;

// Callers tell a wrong user from a missing server and a missing file.
TEST(FbErrorKinds, MissingFileWrongPasswordAndNoServer)
{
    test::ScratchDir dir;
    ConnectParams missing;
    missing.path = dir.path(QStringLiteral("nada.fdb"));
    try {
        Attachment::connect(missing);
        // FAIL returns from the test at once, so the catch block runs only when connect itself
        // throws an FbError.
        FAIL();
    } catch (const FbError &e) {
        EXPECT_TRUE(e.isDatabaseUnavailable()) << e.text().toStdString();
        EXPECT_FALSE(e.isLoginFailure());
        EXPECT_FALSE(e.text().isEmpty());
    }

    ConnectParams noServer;
    noServer.server = QStringLiteral("127.0.0.1/1"); // nothing listens on port 1
    noServer.path = QStringLiteral("/tmp/x.fdb");
    noServer.password = QStringLiteral("x");
    try {
        Attachment::connect(noServer);
        FAIL();
    } catch (const FbError &e) {
        EXPECT_TRUE(e.isNetworkFailure()) << e.text().toStdString();
        EXPECT_FALSE(e.isLoginFailure());
    }
}

TEST(FbErrorKinds, WrongPasswordOnTheServerIsALoginFailure)
{
    if (!test::serverAvailable())
        GTEST_SKIP() << "no Firebird server for this run";
    // This test creates no database under that name, so a login failure here means the password
    // was judged before the missing file could matter.
    ConnectParams p = test::adminParams(test::DbMode::Server, QStringLiteral("nada.fdb"));
    p.password = QStringLiteral("senha-errada");
    try {
        Attachment::connect(p);
        FAIL();
    } catch (const FbError &e) {
        EXPECT_TRUE(e.isLoginFailure()) << e.text().toStdString();
        EXPECT_FALSE(e.isNetworkFailure());
    }
}

// The operator reads the text an exception of a procedure or trigger was
// raised with, not the status lines around it; any other failure keeps its
// whole text.
TEST(FbErrorKinds, TheTextOfAnExceptionRaisedByPsqlIsTheOperatorsText)
{
    const ConnectParams params =
        test::adminParams(test::DbMode::Embedded, test::uniqueDatabaseName(QStringLiteral("excecao")));
    Attachment att = Attachment::create(params);
    {
        Transaction ddl(att);
        // The order matters: CHAMA calls RECUSA, and the procedures and the trigger name E_TESTE,
        // so each object comes after the ones it uses.
        for (const char *sql : {
                 "CREATE EXCEPTION E_TESTE 'Mensagem padrão da exceção!!!'",
                 "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY)",
                 "CREATE PROCEDURE RECUSA (TEXTO VARCHAR(100)) AS BEGIN EXCEPTION E_TESTE :TEXTO; END",
                 "CREATE PROCEDURE CHAMA AS BEGIN EXECUTE PROCEDURE RECUSA('Recusado lá dentro!!!'); END",
                 "CREATE TRIGGER T_BI FOR T BEFORE INSERT AS BEGIN IF (NEW.ID < 0) THEN EXCEPTION E_TESTE; END",
             })
            att.executeImmediate(ddl, QString::fromUtf8(sql));
        // The cases run in other transactions, which can use these objects only once they are
        // committed.
        ddl.commit();
    }
    struct Caso
    {
        const char *sql;
        const char *mensagem; // null: no exception of PSQL
    };
    // The messages come by four routes: a text given at the raise, one with a line break inside,
    // one raised a call deeper, and the exception's default text, which the trigger uses for ID
    // -1.
    const Caso casos[] = {
        {"EXECUTE PROCEDURE RECUSA('O inventário inicial já foi confirmado!!!')",
         "O inventário inicial já foi confirmado!!!"},
        {"EXECUTE PROCEDURE RECUSA('Primeira linha' || ASCII_CHAR(10) || 'segunda linha')",
         "Primeira linha\nsegunda linha"},
        {"EXECUTE PROCEDURE CHAMA", "Recusado lá dentro!!!"},
        {"INSERT INTO T (ID) VALUES (-1)", "Mensagem padrão da exceção!!!"},
        {"INSERT INTO T (ID) VALUES (1)", nullptr}, // the second time: a key that exists
        {"EXECUTE PROCEDURE NAO_EXISTE", nullptr},
    };
    {
        // Commits ID 1 beforehand. The same insert among the cases passes the trigger, as 1 is not
        // below zero, and then breaks the primary key.
        Transaction primeira(att);
        att.execute(primeira, QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
        primeira.commit();
    }
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.sql);
        Transaction tra(att);
        try {
            att.execute(tra, QString::fromUtf8(c.sql));
            // Unlike FAIL, this records the failure and lets the loop go on to the remaining
            // cases.
            ADD_FAILURE() << "no failure";
        } catch (const FbError &e) {
            if (c.mensagem) {
                EXPECT_TRUE(e.hasCode(isc_except));
                EXPECT_EQ(e.exceptionMessage(), QString::fromUtf8(c.mensagem));
                EXPECT_EQ(e.operatorText(), QString::fromUtf8(c.mensagem));
                // The full text still carries the exception's name and its message; only
                // operatorText leaves the rest out.
                EXPECT_TRUE(e.text().contains(QStringLiteral("E_TESTE"))) << e.text().toStdString();
                EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.mensagem))) << e.text().toStdString();
            } else {
                EXPECT_TRUE(e.exceptionMessage().isEmpty()) << e.exceptionMessage().toStdString();
                // Without a PSQL exception there is no shorter message to show, so the operator
                // gets the full text.
                EXPECT_EQ(e.operatorText(), e.text());
            }
        }
    }
    att.dropDatabase();
}
