/*
 * Checks how SQL scripts are listed, read and split into statements. Two tables of cases run
 * parseScript on short texts, one for the statements expected and one for the line reported with
 * an error; further tests cover the choice, order and encoding of script files. The repository's
 * scripts are then split for real. The last test runs them through isql into one database and runs
 * the parser's statements, joined again with another terminator, into a second one, and expects
 * both databases to have the same structure and row counts.
 */
#include "common/scripts/DatabaseCreator.h"
#include "common/scripts/ScriptParser.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace dolvero;

namespace {

using Kind = ScriptStatementKind;

// One statement the parser should return. The text excludes the terminator, and line is the line,
// counted from 1, where the statement itself begins, after any comments before it.
struct Expected {
    Kind kind;
    QString text;
    int line;
    // The value a directive carries, such as ISO8859_1 for SET NAMES; empty for plain SQL and
    // commits.
    QString argument = {};
};

struct SplitCase {
    const char *name;
    QString script;
    std::vector<Expected> expected;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of SplitCase.
// Failures then show the case's name instead of the raw bytes of the struct.
void PrintTo(const SplitCase &c, std::ostream *os) { *os << c.name; }

class ScriptSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ScriptSplit, GivesStatementsTextsAndLines)
{
    const SplitCase &c = GetParam();
    const std::vector<ScriptStatement> got = parseScript(c.script);
    // Must stop the test here, since the loop indexes both vectors with the same i.
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE("statement " + std::to_string(i));
        // Compared as int, and the texts below as std::string, so that a failure prints readable
        // values.
        EXPECT_EQ(int(got[i].kind), int(c.expected[i].kind));
        EXPECT_EQ(got[i].text.toStdString(), c.expected[i].text.toStdString());
        EXPECT_EQ(got[i].line, c.expected[i].line);
        EXPECT_EQ(got[i].argument.toStdString(), c.expected[i].argument.toStdString());
    }
}

// Holds semicolons in a declaration, a comment and the body, and none after END. It serves both as
// input and as the expected text, so it must come back unchanged.
const QString procWithSemicolons = QStringLiteral(
    "CREATE PROCEDURE P (A INTEGER)\n"
    "AS\n"
    "DECLARE X INTEGER;\n"
    "BEGIN\n"
    "  X = A; -- keep; going\n"
    "  UPDATE T SET N = N + :X WHERE K = 1;\n"
    "END");

INSTANTIATE_TEST_SUITE_P(
    ScriptParser, ScriptSplit,
    ::testing::Values(
        SplitCase{"plain statements",
                  "CREATE TABLE A (X INTEGER);\nINSERT INTO A VALUES (1);\n",
                  {{Kind::Sql, "CREATE TABLE A (X INTEGER)", 1}, {Kind::Sql, "INSERT INTO A VALUES (1)", 2}}},
        SplitCase{"procedure inside SET TERM keeps its semicolons",
                  "SET TERM ^ ;\n" + procWithSemicolons + "^\nSET TERM ; ^\nCOMMIT;\n",
                  {{Kind::Sql, procWithSemicolons, 2}, {Kind::Commit, "COMMIT", 10}}},
        SplitCase{"two procedures in one block, then back to semicolon",
                  "SET TERM ^;\nCREATE PROCEDURE A AS BEGIN EXIT; END^\n"
                  "CREATE PROCEDURE B AS BEGIN EXIT; END^\nSET TERM ;^\nSELECT 1 FROM RDB$DATABASE;\n",
                  {{Kind::Sql, "CREATE PROCEDURE A AS BEGIN EXIT; END", 2},
                   {Kind::Sql, "CREATE PROCEDURE B AS BEGIN EXIT; END", 3},
                   {Kind::Sql, "SELECT 1 FROM RDB$DATABASE", 5}}},
        SplitCase{"terminator of two characters",
                  "set term !! ;\nCREATE PROCEDURE A AS BEGIN EXIT; END!!\nset term ; !!\nCOMMIT WORK;",
                  {{Kind::Sql, "CREATE PROCEDURE A AS BEGIN EXIT; END", 2}, {Kind::Commit, "COMMIT WORK", 4}}},
        SplitCase{"terminator inside a string, also after a doubled quote",
                  "INSERT INTO T VALUES ('a;b', 'it''s; ok');\nSELECT 2 FROM RDB$DATABASE;",
                  {{Kind::Sql, "INSERT INTO T VALUES ('a;b', 'it''s; ok')", 1},
                   {Kind::Sql, "SELECT 2 FROM RDB$DATABASE", 2}}},
        SplitCase{"new terminator inside a string of a procedure",
                  "SET TERM ^ ;\nCREATE PROCEDURE A AS BEGIN EXCEPTION E 'a^b'; END^\n",
                  {{Kind::Sql, "CREATE PROCEDURE A AS BEGIN EXCEPTION E 'a^b'; END", 2}}},
        SplitCase{"terminator inside a quoted identifier",
                  "CREATE TABLE \"A;B\" (\"X\"\"; Y\" INTEGER);",
                  {{Kind::Sql, "CREATE TABLE \"A;B\" (\"X\"\"; Y\" INTEGER)", 1}}},
        SplitCase{"comments before a statement are dropped and do not split",
                  "-- first; comment with it's apostrophe\n/* block; with\n 'quote */ SELECT 1 FROM RDB$DATABASE;",
                  {{Kind::Sql, "SELECT 1 FROM RDB$DATABASE", 3}}},
        SplitCase{"comments inside a statement stay and do not split",
                  "SELECT 1 -- one; two\n/* three; */ FROM RDB$DATABASE;",
                  {{Kind::Sql, "SELECT 1 -- one; two\n/* three; */ FROM RDB$DATABASE", 1}}},
        SplitCase{"comment markers inside a string are text",
                  "INSERT INTO T VALUES ('--;', '/*;');\nSELECT 2 FROM RDB$DATABASE;",
                  {{Kind::Sql, "INSERT INTO T VALUES ('--;', '/*;')", 1},
                   {Kind::Sql, "SELECT 2 FROM RDB$DATABASE", 2}}},
        SplitCase{"directives and ignored isql settings",
                  "SET NAMES ISO8859_1;\nset sql dialect 3;\nSET AUTODDL ON;\nSET ECHO OFF;\nSET BAIL ON;\ncommit work;\nCOMMIT;",
                  {{Kind::SetNames, "SET NAMES ISO8859_1", 1, "ISO8859_1"},
                   {Kind::SetSqlDialect, "set sql dialect 3", 2, "3"},
                   {Kind::Commit, "commit work", 6},
                   {Kind::Commit, "COMMIT", 7}}},
        SplitCase{"a commit of its own only with its comment on its line",
                  "COMMIT; -- em separado\nCOMMIT;\n-- em separado\ncommit work;  --  Em Separado  \nCOMMIT; -- outro",
                  {{Kind::CommitSeparado, "COMMIT", 1},
                   {Kind::Commit, "COMMIT", 2},
                   {Kind::CommitSeparado, "commit work", 4},
                   {Kind::Commit, "COMMIT", 5}}},
        SplitCase{"SQL statements that begin with SET or COMMIT are SQL",
                  "SET GENERATOR G TO 5;\nSET STATISTICS INDEX I;\nSET TRANSACTION READ COMMITTED;\nCOMMIT RETAIN;",
                  {{Kind::Sql, "SET GENERATOR G TO 5", 1},
                   {Kind::Sql, "SET STATISTICS INDEX I", 2},
                   {Kind::Sql, "SET TRANSACTION READ COMMITTED", 3},
                   {Kind::Sql, "COMMIT RETAIN", 4}}},
        SplitCase{"empty statements are dropped",
                  ";\n ;; SELECT 1 FROM RDB$DATABASE;;\n/* only a comment */;\n",
                  {{Kind::Sql, "SELECT 1 FROM RDB$DATABASE", 2}}},
        SplitCase{"CR LF line ends count one line each",
                  "SELECT 1\r\nFROM RDB$DATABASE;\r\n\r\nSELECT 2 FROM RDB$DATABASE;\r\n",
                  {{Kind::Sql, "SELECT 1\r\nFROM RDB$DATABASE", 1}, {Kind::Sql, "SELECT 2 FROM RDB$DATABASE", 4}}},
        SplitCase{"trailing comment after the last statement",
                  "SELECT 1 FROM RDB$DATABASE;\n-- end",
                  {{Kind::Sql, "SELECT 1 FROM RDB$DATABASE", 1}}},
        SplitCase{"empty script", "", {}}),
    [](const ::testing::TestParamInfo<SplitCase> &info) { return "case" + std::to_string(info.index); });

// A script that must be refused, with the line the error has to report. That is where the
// unfinished part begins, not where the text runs out.
struct ErrorCase {
    const char *name;
    QString script;
    int line;
};

void PrintTo(const ErrorCase &c, std::ostream *os) { *os << c.name; }

class ScriptSplitError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ScriptSplitError, IsRefusedWithTheLine)
{
    const ErrorCase &c = GetParam();
    // Caught by hand rather than with EXPECT_THROW because the line is read from the exception.
    // FAIL returns from the test without throwing, so the handler does not see it.
    try {
        parseScript(c.script);
        FAIL() << "no error for: " << c.name;
    } catch (const ScriptError &e) {
        EXPECT_EQ(e.line(), c.line) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    ScriptParser, ScriptSplitError,
    ::testing::Values(
        ErrorCase{"last statement without terminator",
                  "SELECT 1 FROM RDB$DATABASE;\n\nSELECT 2\nFROM RDB$DATABASE", 3},
        ErrorCase{"procedure ended with the old terminator",
                  "SET TERM ^ ;\nCREATE PROCEDURE A AS BEGIN EXIT; END;\n", 2},
        ErrorCase{"string not closed", "SELECT 1 FROM RDB$DATABASE;\nINSERT INTO T VALUES ('abc);\n", 2},
        ErrorCase{"quoted name not closed", "CREATE TABLE \"A (X INTEGER);\n", 1},
        ErrorCase{"block comment not closed", "SELECT 1 FROM RDB$DATABASE;\n/* open\nSELECT 2 FROM RDB$DATABASE;", 2},
        ErrorCase{"SET TERM without a terminator", "SELECT 1 FROM RDB$DATABASE;\nSET TERM;\n", 2}),
    [](const ::testing::TestParamInfo<ErrorCase> &info) { return "case" + std::to_string(info.index); });

TEST(ScriptFiles, AreListedByTheirNumberAndOthersIgnored)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A licence beside a script shares its number without being a second script.
    for (const char *name : {"10_late.sql", "0002_b.sql", "9_early.sql", "0001_a.sql", "readme.txt",
                             "0003_notes.txt", "abc_0004.sql", "0005.sql", "0002_b.LICENSE"})
        test::writeBytes(dir.filePath(QString::fromLatin1(name)), "SELECT 1 FROM RDB$DATABASE;\n");
    // A folder is no script, even when its name has the form of one.
    QDir(dir.path()).mkdir(QStringLiteral("0006_folder.sql"));

    const std::vector<ScriptFile> files = listStructureScripts(dir.path());
    std::vector<int> numbers;
    std::vector<std::string> names;
    for (const ScriptFile &f : files) {
        numbers.push_back(f.number);
        names.push_back(f.fileName.toStdString());
        EXPECT_EQ(f.path, dir.filePath(f.fileName));
    }
    // The order is by number, not by text, which would put 10_late.sql before 9_early.sql. The
    // name needs digits, an underscore and the .sql extension: 0005.sql, abc_0004.sql and
    // 0003_notes.txt are all left out.
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 9, 10}));
    EXPECT_EQ(names, (std::vector<std::string>{"0001_a.sql", "0002_b.sql", "9_early.sql", "10_late.sql"}));
}

TEST(ScriptFiles, TwoFilesWithOneNumberAreRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    test::writeBytes(dir.filePath(QStringLiteral("0001_a.sql")), "");
    // Leading zeros do not count, so 0001 and 1 are the same number and the order of the two files
    // would be undefined.
    test::writeBytes(dir.filePath(QStringLiteral("1_b.sql")), "");
    EXPECT_THROW(listStructureScripts(dir.path()), ScriptError);
}

TEST(ScriptFiles, MissingFolderIsAnErrorNotAnEmptyList)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_THROW(listStructureScripts(dir.filePath(QStringLiteral("absent"))), ScriptError);
    EXPECT_THROW(readScriptFile(dir.filePath(QStringLiteral("absent.sql"))), ScriptError);
}

TEST(ScriptFiles, AreReadAsLatin1)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("0001_a.sql"));
    // The literal is split after \xE9 because a hex escape takes in every hex digit that follows,
    // and the d of "dito" is one. E9 and C0 are é and À in Latin-1; neither byte is valid UTF-8 in
    // this place, so a reader using UTF-8 would not give the text expected below.
    test::writeBytes(path, "INSERT INTO T VALUES ('Cr\xE9" "dito \xC0 vista');\n");
    const QString text = readScriptFile(path);
    EXPECT_EQ(text, QString::fromUtf8("INSERT INTO T VALUES ('Crédito À vista');\n"));
}

// The repository's own scripts: each one splits cleanly and ends committed.
TEST(RepositoryScriptSplit, EachSplitsAndEndsWithCommit)
{
    const std::vector<ScriptFile> files = listStructureScripts(defaultScriptsFolder());
    // An empty list would let the loop pass without checking a single script.
    ASSERT_FALSE(files.empty());
    for (const ScriptFile &f : files) {
        SCOPED_TRACE(f.fileName.toStdString());
        std::vector<ScriptStatement> statements;
        try {
            statements = parseScript(readScriptFile(f.path));
        } catch (const ScriptError &e) {
            // Ends the whole test at the first script that does not split, with the parser's
            // message under the file name traced above.
            FAIL() << e.what();
        }
        // back() on an empty vector is undefined, so this has to stop the test first.
        ASSERT_FALSE(statements.empty());
        // A final CommitSeparado does not satisfy this; the last statement has to be a plain
        // commit.
        EXPECT_EQ(int(statements.back().kind), int(Kind::Commit));
    }
}

// Runs isql on a database file; returns isql's output, failing the test on an error.
QString runIsql(const QString &isql, const QStringList &args, const QByteArray &input = {})
{
    QProcess p;
    // Error messages join the normal output, so the text shown on a failure includes them.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(isql, args);
    if (!p.waitForStarted(30000))
        return QStringLiteral("<isql did not start>");
    if (!input.isEmpty())
        p.write(input);
    // Closing the input gives isql its end of file; otherwise it would wait for more commands.
    p.closeWriteChannel();
    p.waitForFinished(600000);
    const QString out = QString::fromLatin1(p.readAll());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    // EXPECT records the failure but lets the caller go on, so callers that need a clean run check
    // HasFailure themselves.
    EXPECT_EQ(p.exitCode(), 0) << "isql " << args.join(QLatin1Char(' ')).toStdString() << "\n" << out.toStdString();
    return out;
}

QString createDatabase(const QString &isql, const QString &path)
{
    // isql is started without a database and gets the statement on its input. The character set is
    // the one isqlArgs connects with, so accented text is stored without conversion.
    const QByteArray create = "CREATE DATABASE '" + path.toLatin1()
        + "' USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET ISO8859_1;\n";
    return runIsql(isql, {QStringLiteral("-q")}, create);
}

// The database path stays last. Callers add options at the front or just before it, at size() - 1.
// With -bail isql stops at the first error instead of going on with the rest of the script.
QStringList isqlArgs(const QString &db)
{
    return {QStringLiteral("-q"), QStringLiteral("-bail"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
            QStringLiteral("-ch"), QStringLiteral("ISO8859_1"), db};
}

// What a database holds: its extracted structure and the row count of every table.
QString describeDatabase(const QString &isql, const QString &db)
{
    QStringList extract = isqlArgs(db);
    extract.insert(0, QStringLiteral("-x"));
    QString structure = runIsql(isql, extract);
    // Each database has its own path, which the extracted structure may name; a fixed mark keeps
    // that from counting as a difference.
    structure.replace(db, QStringLiteral("<db>"));
    // Lists the user tables, leaving out system relations and views, and returns one row for each
    // with its name and count. ORDER BY gives two equal databases the same output, and the quotes
    // around NOME keep names that are case sensitive working. SET TERM is needed because the block
    // has semicolons of its own. Rows are counted, not compared, so differing values in equal
    // numbers of rows would not show.
    const QByteArray counts =
        "SET TERM ^ ;\n"
        "EXECUTE BLOCK RETURNS (NOME VARCHAR(63), LINHAS BIGINT) AS\n"
        "BEGIN\n"
        "  FOR SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS\n"
        "      WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL ORDER BY 1 INTO :NOME DO\n"
        "  BEGIN\n"
        "    EXECUTE STATEMENT 'SELECT COUNT(*) FROM \"' || NOME || '\"' INTO :LINHAS;\n"
        "    SUSPEND;\n"
        "  END\n"
        "END^\n";
    return structure + runIsql(isql, isqlArgs(db), counts);
}

// The statements found by the parser, run one by one, must build the same
// database as isql running the scripts themselves: a statement split in two
// or two statements taken as one would fail or differ.
TEST(RepositoryScriptSplit, SplitLikeIsql)
{
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty())
        GTEST_SKIP() << "isql-fb is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString byIsql = dir.filePath(QStringLiteral("isql.fdb"));
    const QString byParser = dir.filePath(QStringLiteral("parser.fdb"));
    createDatabase(isql, byIsql);
    createDatabase(isql, byParser);

    // Must not occur in any statement, or isql would cut there; the assertion in the loop checks
    // that.
    const QString terminator = QStringLiteral("^~^");
    QString rebuilt = QStringLiteral("SET TERM %1 ;\n").arg(terminator);
    int statements = 0;
    for (const ScriptFile &f : listStructureScripts(defaultScriptsFolder())) {
        QStringList args = isqlArgs(byIsql);
        // Both inserts go just before the database path, so the arguments end with -i, the script
        // and then the path.
        args.insert(args.size() - 1, QStringLiteral("-i"));
        args.insert(args.size() - 1, f.path);
        runIsql(isql, args);
        // Failures inside runIsql do not stop the test by themselves. Going on would compare
        // against a database that was built in part.
        if (::testing::Test::HasFailure())
            return;
        for (const ScriptStatement &st : parseScript(readScriptFile(f.path))) {
            ASSERT_FALSE(st.text.contains(terminator));
            // The terminator goes on a line of its own, since after a closing -- comment it would
            // be read as part of the comment. The kind is not looked at: commits and directives
            // are written back as text like any other statement.
            rebuilt += st.text + QLatin1Char('\n') + terminator + QLatin1Char('\n');
            ++statements;
        }
    }
    // With no statements both databases would be empty and compare as equal.
    ASSERT_GT(statements, 0);
    const QString rebuiltPath = dir.filePath(QStringLiteral("rebuilt.sql"));
    // Latin-1 again, as readScriptFile decoded it, so accented text reaches isql as the same bytes
    // as in the original scripts.
    test::writeBytes(rebuiltPath, rebuilt.toLatin1());
    QStringList args = isqlArgs(byParser);
    args.insert(args.size() - 1, QStringLiteral("-i"));
    args.insert(args.size() - 1, rebuiltPath);
    runIsql(isql, args);
    ASSERT_FALSE(::testing::Test::HasFailure());

    const QString expected = describeDatabase(isql, byIsql);
    QString actual = describeDatabase(isql, byParser);
    // Covers a path left in the part of the output that describeDatabase does not replace, so that
    // the location of the file alone cannot fail the comparison.
    actual.replace(byParser, byIsql);
    EXPECT_EQ(actual.toStdString(), expected.toStdString());
}

} // namespace
