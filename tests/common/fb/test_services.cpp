/*
 * Runs the service operations (backup, restore, shutdown, user accounts) against throwaway
 * databases, then checks sharing an embedded file between processes and the table model over a
 * query. The parameterised fixture creates a database with one row before each test and drops it
 * afterwards, once for embedded access and once for a server. The other tests create their own
 * database under a unique name and drop it at their end. Results are read back through a
 * connection, so what counts is the state of the database and not just that the service call
 * returned.
 */
#include "common/fb/Attachment.h"
#include "common/fb/FbError.h"
#include "common/fb/QueryModel.h"
#include "common/fb/Services.h"
#include "common/fb/Transaction.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/CaminhosTeste.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::fb;
using dolvero::test::DbMode;

namespace {

class ServicesTest : public ::testing::TestWithParam<DbMode>
{
protected:
    void SetUp() override
    {
        // The skip has to come before params is filled: gtest still calls TearDown after a skip,
        // and an empty path tells it that there is nothing to drop.
        DOLVERO_SKIP_WITHOUT_SERVER(GetParam());
        params = test::adminParams(GetParam(), test::uniqueDatabaseName(QStringLiteral("svc")));
        Attachment att = Attachment::create(params);
        Transaction tra(att);
        att.executeImmediate(tra, QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20))"));
        // The table is committed by itself because Firebird does not let an INSERT use a table
        // whose creation is still uncommitted.
        tra.commit();
        Transaction w(att);
        att.execute(w, QStringLiteral("INSERT INTO T VALUES (1, 'João')"));
        w.commit();
    }

    void TearDown() override
    {
        if (params.path.isEmpty())
            return;
        // If creating the database failed, this connect fails too. The error is swallowed so that
        // it does not bury the first one.
        try {
            Attachment::connect(params).dropDatabase();
        } catch (const FbError &) {
        }
    }

    ConnectParams params;
};

TEST_P(ServicesTest, BackupAndRestoreKeepTheData)
{
    Services svc(params);
    const QString backupFile = params.path + QStringLiteral(".fbk");
    const QStringList log = svc.backup(params.path, backupFile);
    EXPECT_FALSE(log.isEmpty());

    // Same login, other file: the source database stays in place for the refused restore further
    // down and for TearDown.
    ConnectParams restored = params;
    restored.path = params.path + QStringLiteral("-restored.fdb");
    svc.restore(backupFile, restored.path, false);
    {
        Attachment att = Attachment::connect(restored);
        Transaction tra(att, TransactionOptions::reading());
        const auto rows = att.query(tra, QStringLiteral("SELECT NOME FROM T"));
        // Stops the test on a wrong count, since rows[0] below needs a row to exist.
        ASSERT_EQ(rows.size(), 1u);
        // The accented letter shows that the text came through backup and restore with its
        // character set intact.
        EXPECT_EQ(rows[0].string(QStringLiteral("NOME")), QStringLiteral("João"));
        tra.commit();
        // TearDown knows only params.path, so the restored copy has to be dropped here.
        att.dropDatabase();
    }
    // Restoring over an existing file without "replace" is refused.
    EXPECT_THROW(svc.restore(backupFile, params.path, false), FbError);
    QFile::remove(backupFile);
}

// The engine stops at the end of a backup cut short without an error of its
// own: the restore must not pass for whole.
TEST(ServicesRestore, ABackupCutShortRaises)
{
    ConnectParams p = test::adminParams(DbMode::Embedded, test::uniqueDatabaseName(QStringLiteral("cut")));
    {
        Attachment att = Attachment::create(p);
        Transaction tra(att);
        att.executeImmediate(tra, QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(200))"));
        tra.commit();
        Transaction w(att);
        // Keys run from 0 to 1999, each with 150 characters of text, so that the backup holds
        // plenty of data to lose.
        for (int i = 0; i < 2000; ++i)
            att.execute(w, QStringLiteral("INSERT INTO T VALUES (?, ?)"), {std::int64_t(i), QString(150, QLatin1Char('x'))});
        w.commit();
        // Both transactions are already committed, so the connection can be closed before the
        // backup starts.
        att.disconnect();
    }
    Services svc(p);
    const QString backupFile = p.path + QStringLiteral(".fbk");
    svc.backup(p.path, backupFile);
    QFile backup(backupFile);
    // Keeps the first two thirds, for example 600 bytes of 900. If the cut failed, the restore
    // would rightly succeed and the test would prove nothing, hence the ASSERT.
    ASSERT_TRUE(backup.resize(backup.size() * 2 / 3));

    const QString restored = p.path + QStringLiteral("-cut.fdb");
    EXPECT_THROW(svc.restore(backupFile, restored, false), FbError);
    // What a broken restore leaves behind may not open as a database, so it is removed as a plain
    // file. A missing file only makes remove return false.
    QFile::remove(restored);
    QFile::remove(backupFile);
    Attachment::connect(p).dropDatabase();
}

TEST_P(ServicesTest, ShutdownAndOnline)
{
    Services svc(params);
    // Opens a new connection for each reading and lets it go on return, so the test holds none
    // while the service changes the mode.
    auto mode = [&] {
        Attachment att = Attachment::connect(params);
        Transaction tra(att, TransactionOptions::reading());
        return toInteger(att.query(tra, QStringLiteral("SELECT MON$SHUTDOWN_MODE FROM MON$DATABASE")).front().at(0));
    };
    svc.shutdownMulti(params.path);
    EXPECT_EQ(mode(), 1); // multi-user shutdown: SYSDBA still gets in
    svc.bringOnline(params.path);
    EXPECT_EQ(mode(), 0);
}

// gtest needs a distinct name for each parameter, so modeName must not give two modes the same
// one.
INSTANTIATE_TEST_SUITE_P(Modes, ServicesTest, ::testing::Values(DbMode::Embedded, DbMode::Server),
                         [](const auto &info) { return test::modeName(info.param); });

TEST(ServicesUsers, AddedUserCanConnectOnTheServer)
{
    if (!test::serverAvailable())
        GTEST_SKIP() << "no Firebird server for this run";
    ConnectParams admin = test::adminParams(DbMode::Server, test::uniqueDatabaseName(QStringLiteral("usr")));
    Attachment::create(admin).disconnect();
    Services svc(admin);
    // Firebird keeps users outside the database, so one left by an interrupted run would survive
    // its dropped file. The error when there is none is expected.
    try { svc.deleteUser(QStringLiteral("DOLVERO_TESTE")); } catch (const FbError &) {}

    ConnectParams user = admin;
    user.user = QStringLiteral("DOLVERO_TESTE");
    user.password = QStringLiteral("s3nh@");
    try {
        // Refused before addUser and accepted after it: together the two attempts show that the
        // account made the difference.
        Attachment::connect(user);
        FAIL() << "the user should not exist yet";
    } catch (const FbError &e) {
        EXPECT_TRUE(e.isLoginFailure()) << e.text().toStdString();
    }
    svc.addUser(user.user, user.password);
    // An EXPECT, so that the user is still deleted below when the connection fails.
    EXPECT_NO_THROW(Attachment::connect(user).disconnect());
    svc.deleteUser(user.user);
    Attachment::connect(admin).dropDatabase();
}

// The back office and a checkout of one computer both open the embedded database.
TEST(EmbeddedSharing, SecondProcessOpensTheDatabaseWhileThisOneHoldsIt)
{
    ConnectParams p = test::adminParams(DbMode::Embedded, test::uniqueDatabaseName(QStringLiteral("shared")));
    // This connection stays open until the end of the test; the probe has to get in beside it.
    Attachment att = Attachment::create(p);
    {
        Transaction tra(att);
        att.executeImmediate(tra, QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY)"));
        tra.commit();
        Transaction w(att);
        att.execute(w, QStringLiteral("INSERT INTO T VALUES (1)"));
        w.commit();
    }
    QProcess probe;
    probe.start(test::caminhoBinario(DOLVERO_FB_PROBE), {p.path});
    // Waits up to a minute. It also returns false when the program could not be started.
    ASSERT_TRUE(probe.waitForFinished(60000));
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    // One row inserted here plus one added by the probe; trimmed drops the line end of its output.
    EXPECT_EQ(probe.readAllStandardOutput().trimmed(), QByteArray("2"));
    // The other process's row is visible here.
    Transaction tra(att, TransactionOptions::reading());
    // The transaction starts after the probe has finished, so its snapshot includes the row
    // committed there.
    EXPECT_EQ(toInteger(att.query(tra, QStringLiteral("SELECT COUNT(*) FROM T")).front().at(0)), 2);
    tra.commit();
    att.dropDatabase();
}

TEST(QueryModelTest, ShowsTheRowsAndRefreshes)
{
    ConnectParams p = test::adminParams(DbMode::Embedded, test::uniqueDatabaseName(QStringLiteral("model")));
    Attachment att = Attachment::create(p);
    {
        Transaction tra(att);
        att.executeImmediate(tra, QStringLiteral("CREATE TABLE P (CODIGO INTEGER, NOME VARCHAR(20), PRECO NUMERIC(15,2))"));
        tra.commit();
        Transaction w(att);
        att.execute(w, QStringLiteral("INSERT INTO P VALUES (1, 'Aspirina', 12.5)"));
        att.execute(w, QStringLiteral("INSERT INTO P VALUES (2, 'Dipirona', NULL)"));
        w.commit();
    }
    QueryModel model;
    // The list fills the named parameter :C with 1, which lets both rows through.
    model.setQuery(att, QStringLiteral("SELECT CODIGO, NOME, PRECO FROM P WHERE CODIGO >= :C ORDER BY CODIGO"),
                   {std::int64_t(1)});
    ASSERT_EQ(model.rowCount(), 2);
    ASSERT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("PRECO"));
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("Aspirina"));
    // The stored 12.5 is shown with the column's two decimals and a decimal comma.
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), QStringLiteral("12,50"));
    EXPECT_EQ(model.data(model.index(1, 2)).toString(), QString());
    // The column was created as NOME: the lookup ignores case.
    EXPECT_EQ(model.columnIndex(QStringLiteral("nome")), 1);
    // A NULL price comes back as no value, which keeps it apart from a price of zero.
    EXPECT_EQ(model.row(1).money(QStringLiteral("PRECO")), std::nullopt);

    {
        Transaction w(att);
        att.execute(w, QStringLiteral("DELETE FROM P WHERE CODIGO = 1"));
        w.commit();
    }
    // Takes no arguments, so the model runs its kept query again with C still 1. Only the row with
    // code 2 is left to match.
    model.refresh();
    EXPECT_EQ(model.rowCount(), 1);
    att.dropDatabase();
}

} // namespace
