/*
 * Runs structure scripts through ScriptRunner on throwaway embedded databases and looks at what is
 * left in them. One test gives the same text to the runner and to isql and compares the sources
 * the two databases stored. The others fill a folder with numbered scripts, let one fail, check
 * which work and which version number remain, then mend the script and update again. The first
 * script in each test creates the tables where the runner records its progress, so it has to run
 * before the others.
 */
#include "common/scripts/ScriptRunner.h"
#include "common/fb/FbError.h"
#include "common/fb/Transaction.h"
#include "tests/support/DbTestHelpers.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestFiles.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::fb;

namespace {

// The first script creates these tables itself, so the runner has to cope with a database that
// does not have them yet.
const char *const recordTables =
    "CREATE TABLE VERSOES (BANCODEDADOS INTEGER);\n"
    "CREATE TABLE SCRIPTS (NUMEROSCRIPT INTEGER NOT NULL PRIMARY KEY, SCRIPT BLOB SUB_TYPE TEXT);\n"
    "COMMIT;\n";

// A script with the isql constructs the structure scripts use.
const char *const procedureScript =
    "SET NAMES ISO8859_1;\n"
    "SET SQL DIALECT 3;\n"
    "/* a table; a comment with ; inside */\n"
    "CREATE TABLE ITENS (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(30) DEFAULT 'a;b');\n"
    "SET TERM ^ ;\n"
    "CREATE PROCEDURE DOBRO (X INTEGER) RETURNS (Y INTEGER, T VARCHAR(10)) AS\n"
    "BEGIN\n"
    "  Y = X * 2; -- double it; then\n"
    "  T = 'ok;^';\n"
    "END^\n"
    "CREATE TRIGGER ITENS_BI FOR ITENS BEFORE INSERT AS\n"
    "BEGIN\n"
    "  IF (NEW.NOME IS NULL) THEN NEW.NOME = 'sem nome';\n"
    "END^\n"
    "SET TERM ; ^\n"
    "COMMIT WORK;\n";

// The parameters are declared before the attachment because the attachment is created from them,
// and they are kept so that a test can disconnect and connect again.
struct Db
{
    ConnectParams params;
    Attachment att;
    explicit Db(const QString &prefix)
        : params(test::adminParams(test::DbMode::Embedded, test::uniqueDatabaseName(prefix)))
        , att(Attachment::create(params))
    {
    }
    ~Db()
    {
        // An exception leaving a destructor would end the whole test program. Dropping can fail,
        // for instance when the isql test stops early with its attachment still disconnected, so
        // errors are swallowed here.
        try { att.dropDatabase(); } catch (...) {}
    }
    std::vector<Row> query(const QString &sql) { return test::queryAlone(att, sql); }
};

TEST(ScriptRunner, AppliesSetTermAndProceduresAsIsqlDoes)
{
    Db mine(QStringLiteral("runner"));
    ScriptRunner runner(mine.att);
    runner.apply(1, QString::fromLatin1(recordTables));
    runner.apply(2, QString::fromLatin1(procedureScript));

    Db theirs(QStringLiteral("isql"));
    // The connection is given up so that isql can open the database on its own. It is opened again
    // below, once isql has ended, to read the results.
    theirs.att.disconnect();
    test::ScratchDir dir;
    const QString script = dir.path(QStringLiteral("s.sql"));
    test::writeBytes(script, QByteArray(recordTables) + procedureScript);
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty())
        GTEST_SKIP() << "isql-fb is not installed";
    QProcess p;
    // With -bail isql stops at the first error and returns a non-zero code, which gives the exit
    // code check its meaning. The character set is the one the runner's text was decoded with.
    p.start(isql, {QStringLiteral("-q"), QStringLiteral("-bail"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                   QStringLiteral("-ch"), QStringLiteral("ISO8859_1"), QStringLiteral("-i"), script,
                   theirs.params.path});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    theirs.att = Attachment::connect(theirs.params);

    // The rows are compared by position: procedure, trigger, column default. A union takes its
    // column names from the first SELECT, which is why the procedure's source is read below under
    // RDB$PROCEDURE_SOURCE.
    const QString sources = QStringLiteral(
        "SELECT RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'DOBRO' "
        "UNION ALL SELECT RDB$TRIGGER_SOURCE FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'ITENS_BI' "
        "UNION ALL SELECT RDB$DEFAULT_SOURCE FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'ITENS' AND RDB$FIELD_NAME = 'NOME'");
    const auto a = mine.query(sources);
    const auto b = theirs.query(sources);
    ASSERT_EQ(a.size(), 3u);
    ASSERT_EQ(b.size(), 3u);
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i].values(), b[i].values()) << i;
    EXPECT_TRUE(a[0].string(QStringLiteral("RDB$PROCEDURE_SOURCE")).contains(QStringLiteral("'ok;^'")));

    Transaction tra(mine.att);
    // 21 doubled gives 42, and T comes back as ok;^ in one piece: neither the semicolon nor the
    // caret inside the literal ended the statement.
    const auto out = mine.att.execute(tra, QStringLiteral("EXECUTE PROCEDURE DOBRO(21)"));
    EXPECT_EQ(toInteger(out->at(0)), 42);
    EXPECT_EQ(out->string(QStringLiteral("T")), QStringLiteral("ok;^"));
    tra.commit();
    EXPECT_EQ(runner.currentVersion(), 2);
}

TEST(ScriptRunner, FailingScriptLeavesTheDatabaseAtTheLastGoodNumber)
{
    test::ScratchDir dir;
    auto write = [&](const QString &name, const QByteArray &text) { test::writeBytes(dir.path(name), text); };
    write(QStringLiteral("0001_base.sql"), recordTables);
    write(QStringLiteral("0002_quebra.sql"), "CREATE TABLE NOVA (ID INTEGER);\nCREATE TABLE NOVA2 (ID TIPO_QUE_NAO_EXISTE);\n");
    write(QStringLiteral("0003_depois.sql"), "CREATE TABLE DEPOIS (ID INTEGER);\n");

    Db db(QStringLiteral("fail"));
    ScriptRunner runner(db.att);
    std::vector<int> heard;
    try {
        // The callback hears of a script before it runs: number 2 is heard although it fails, and
        // number 3 is never reached.
        runner.applyPending(dir.path(), [&](const ScriptFile &f) { heard.push_back(f.number); });
        FAIL() << "the second script should fail";
    } catch (const ScriptError &e) {
        EXPECT_EQ(e.line(), 2);
        EXPECT_TRUE(e.message().contains(QStringLiteral("TIPO_QUE_NAO_EXISTE"))) << e.message().toStdString();
    }
    EXPECT_EQ(heard, (std::vector<int>{1, 2}));
    EXPECT_EQ(runner.currentVersion(), 1);
    // Only script 1 left a record, so the failed script counts as not applied and will be tried
    // again.
    EXPECT_EQ(db.query(QStringLiteral("SELECT NUMEROSCRIPT FROM SCRIPTS")).size(), 1u);
    // Nothing of the failed script stays: its first table was rolled back too.
    EXPECT_TRUE(db.query(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME IN ('NOVA', 'DEPOIS')")).empty());

    // Mended, the update goes on from where it stopped.
    write(QStringLiteral("0002_quebra.sql"), "CREATE TABLE NOVA (ID INTEGER);\n");
    // The result is the number of scripts applied in this call: 2 and 3 now, and none in the call
    // after, when nothing is pending.
    EXPECT_EQ(runner.applyPending(dir.path()), 2);
    EXPECT_EQ(runner.currentVersion(), 3);
    EXPECT_EQ(db.query(QStringLiteral("SELECT NUMEROSCRIPT FROM SCRIPTS")).size(), 3u);
    EXPECT_EQ(runner.applyPending(dir.path()), 0);
}

// A script that corrects rows and then adds a key over them commits the
// correction on its own: it stays when the rest fails, and the whole script
// runs again at the next update.
TEST(ScriptRunner, ACommitOfItsOwnKeepsTheWorkBeforeItAndTheScriptRunsWholeAgain)
{
    test::ScratchDir dir;
    auto write = [&](const QString &name, const QByteArray &text) { test::writeBytes(dir.path(name), text); };
    write(QStringLiteral("0001_base.sql"), QByteArray(recordTables)
                                               + "CREATE TABLE PAI (ID INTEGER NOT NULL PRIMARY KEY);\n"
                                                 "CREATE TABLE FILHO (ID INTEGER NOT NULL PRIMARY KEY, PAI INTEGER);\n");
    // Child 2 points to parent 9, which does not exist, so the foreign key cannot be added until
    // that row is corrected.
    write(QStringLiteral("0002_linhas.sql"), "INSERT INTO PAI VALUES (3);\n"
                                             "INSERT INTO FILHO VALUES (1, 3);\nINSERT INTO FILHO VALUES (2, 9);\n");
    // Running this twice does no harm: child 1 keeps parent 3, and child 2, already NULL, matches
    // no parent and is set to NULL again. A script that commits midway needs this property.
    const QByteArray chave = "UPDATE FILHO SET PAI = NULL WHERE NOT EXISTS (SELECT 1 FROM PAI WHERE PAI.ID = FILHO.PAI);\n"
                             "COMMIT; -- em separado\n"
                             "ALTER TABLE FILHO ADD CONSTRAINT FK_FILHO_PAI FOREIGN KEY (PAI) REFERENCES PAI (ID);\n";
    // The last statement fails after the key was added, so the key is undone with it, while the
    // correction before the COMMIT stays.
    write(QStringLiteral("0003_chave.sql"), chave + "CREATE TABLE X (ID TIPO_QUE_NAO_EXISTE);\n");

    Db db(QStringLiteral("separado"));
    ScriptRunner runner(db.att);
    EXPECT_THROW(runner.applyPending(dir.path()), ScriptError);
    EXPECT_EQ(runner.currentVersion(), 2);
    EXPECT_EQ(db.query(QStringLiteral("SELECT ID FROM FILHO WHERE PAI IS NULL")).size(), 1u);
    EXPECT_TRUE(db.query(QStringLiteral("SELECT 1 FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = 'FK_FILHO_PAI'"))
                    .empty());

    // Mended, it runs whole again; in one transaction the key would see the
    // rows' versions before the correction and refuse itself.
    write(QStringLiteral("0003_chave.sql"), chave);
    EXPECT_EQ(runner.applyPending(dir.path()), 1);
    EXPECT_EQ(runner.currentVersion(), 3);
    EXPECT_EQ(db.query(QStringLiteral("SELECT 1 FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = 'FK_FILHO_PAI'"))
                  .size(),
              1u);
}

} // namespace
