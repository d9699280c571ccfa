/*
 * Runs the Firebird data layer against real databases: values, transactions, locks, errors and
 * handles. The DataLayer tests run once in the embedded engine and once on the server, each on a
 * database of its own that SetUp creates with table T and sequence GEN_T_ID and TearDown drops. A
 * typical test writes in one Transaction, commits, and reads back through selectOne, which opens a
 * second one and so sees committed rows only. Tests about locks and lost connections open more
 * attachments from the same params. The Values test at the end needs no database and checks the
 * conversion of numerics alone.
 */
#include "common/fb/Attachment.h"
#include "common/fb/FbError.h"
#include "common/fb/Statement.h"
#include "common/fb/Transaction.h"
#include "tests/support/DbTestHelpers.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>
#include <ibase.h>

#include <chrono>
#include <future>
#include <limits>

using namespace dolvero;
using namespace dolvero::fb;
using dolvero::test::DbMode;

namespace {

// One database per test, in the embedded engine and on the server.
class DataLayer : public ::testing::TestWithParam<DbMode>
{
protected:
    void SetUp() override
    {
        DOLVERO_SKIP_WITHOUT_SERVER(GetParam());
        params = test::adminParams(GetParam(), test::uniqueDatabaseName(QStringLiteral("layer")));
        att = Attachment::create(params);
        Transaction ddl(att);
        att.executeImmediate(ddl, QStringLiteral(
            "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, VALOR NUMERIC(18,4), PRECO NUMERIC(15,2), "
            "QTD NUMERIC(15,3), NOME VARCHAR(40), FLAG CHAR(1), DATA DATE, HORA TIMESTAMP, "
            "MEMO BLOB SUB_TYPE TEXT, FOTO BLOB SUB_TYPE BINARY)"));
        att.executeImmediate(ddl, QStringLiteral("CREATE SEQUENCE GEN_T_ID"));
        // The table and the sequence can be used by the transactions of the tests only once this
        // one has committed.
        ddl.commit();
    }

    void TearDown() override
    {
        // TearDown runs even when SetUp was skipped or failed, and then there may be no connection
        // and no database to drop.
        if (att.isConnected())
            att.dropDatabase();
    }

    // Reads in a transaction of its own, so the caller must commit first. When the row is missing
    // the failure is recorded and an empty Row comes back, since front() on an empty vector is
    // undefined.
    Row selectOne(int id)
    {
        Transaction tra(att, TransactionOptions::reading());
        auto row = att.query(tra, QStringLiteral("SELECT * FROM T WHERE ID = ?"), {std::int64_t(id)});
        EXPECT_EQ(row.size(), 1u);
        return row.empty() ? Row() : row.front();
    }

    // Kept after SetUp so that a test can open further attachments to the same database.
    ConnectParams params;
    Attachment att;
};

TEST_P(DataLayer, ExactNumericRoundTrip)
{
    // A Numeric is a whole number and its count of decimals: {123456, 4} is 12.3456. The last
    // value uses all 18 digits of the column and is too large for a double to hold exactly, so a
    // detour through floating point would show.
    const std::vector<Numeric> values = {
        {123456, 4}, {1234567890123456, 4}, {-1, 4}, {0, 4}, {922337203685477580, 4},
    };
    Transaction tra(att);
    // Prepared once and executed for each value, so every round must replace the parameters of the
    // one before.
    auto insert = att.prepare(tra, QStringLiteral("INSERT INTO T (ID, VALOR) VALUES (:ID, :VALOR)"));
    for (std::size_t i = 0; i < values.size(); ++i) {
        insert.set(QStringLiteral("ID"), std::int64_t(i));
        insert.set(QStringLiteral("VALOR"), values[i]);
        insert.execute(tra);
    }
    tra.commit();
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(selectOne(int(i)).numeric(QStringLiteral("VALOR")), values[i]) << i;
    // 12.3456 and 123456789012.3456 read back as text unchanged as well.
    EXPECT_EQ(selectOne(0).string(QStringLiteral("VALOR")), QStringLiteral("12,3456"));
    // string() writes a decimal comma and keeps all four decimals of the column.
    EXPECT_EQ(selectOne(1).string(QStringLiteral("VALOR")), QStringLiteral("123456789012,3456"));
}

TEST_P(DataLayer, ValuesOfOtherScalesAreConvertedByTheDatabase)
{
    Transaction tra(att);
    // Two decimals into NUMERIC(18,4), an integer into a money column, four
    // decimals into a three-decimal quantity (the database rounds half away).
    att.execute(tra, QStringLiteral("INSERT INTO T (ID, VALOR, PRECO, QTD) VALUES (?, ?, ?, ?)"),
                {std::int64_t(1), Numeric{1250, 2}, std::int64_t(7), Numeric{75005, 4}});
    tra.commit();
    const Row row = selectOne(1);
    // 12.50 arrives as 1250 with two decimals and is read with the column's four: 1250 * 100 =
    // 125000.
    EXPECT_EQ(row.numeric(QStringLiteral("VALOR")), (Numeric{125000, 4}));
    EXPECT_EQ(row.numeric(QStringLiteral("PRECO")), (Numeric{700, 2}));
    // 75005 with four decimals is 7.5005; rounded to three it is 7.501, read back as 7501. Cutting
    // it off would give 7500.
    EXPECT_EQ(row.numeric(QStringLiteral("QTD")), (Numeric{7501, 3}));
}

TEST_P(DataLayer, Latin1TextNullsDatesAndFlags)
{
    const QString accented = QStringLiteral("Ação São João Çé º ª");
    Transaction tra(att);
    att.execute(tra, QStringLiteral("INSERT INTO T (ID, NOME, FLAG, DATA, HORA) VALUES (?, ?, ?, ?, ?)"),
                {std::int64_t(1), accented, QStringLiteral("Y"), QDate(2026, 2, 28),
                 QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58, 120))});
    // Only the ID is given, so the other columns of row 2 are NULL for the checks at the end.
    att.execute(tra, QStringLiteral("INSERT INTO T (ID) VALUES (?)"), {std::int64_t(2)});
    tra.commit();

    const Row row = selectOne(1);
    EXPECT_EQ(row.string(QStringLiteral("NOME")), accented);
    EXPECT_EQ(row.string(QStringLiteral("FLAG")), QStringLiteral("Y"));
    EXPECT_EQ(row.date(QStringLiteral("DATA")), QDate(2026, 2, 28));
    EXPECT_EQ(toDateTime(row[QStringLiteral("HORA")]), QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58, 120)));

    // The database stores the accented text as ISO8859_1 bytes.
    Transaction check(att, TransactionOptions::reading());
    auto len = att.query(check, QStringLiteral("SELECT OCTET_LENGTH(NOME) FROM T WHERE ID = 1"));
    // Every character here takes one byte in ISO8859_1, so the byte count equals the QString
    // length: 20. The eight accented or ordinal characters would make it 28 in UTF-8.
    EXPECT_EQ(toInteger(len.front().at(0)), accented.size());

    const Row empty = selectOne(2);
    for (const char *col : {"NOME", "FLAG", "DATA", "VALOR", "MEMO"})
        EXPECT_TRUE(empty.isNull(QString::fromLatin1(col))) << col;
    // The second argument is what a NULL column reads as.
    EXPECT_EQ(empty.string(QStringLiteral("FLAG"), QStringLiteral("N")), QStringLiteral("N"));
}

TEST_P(DataLayer, TextThatLatin1CannotHoldOrTooLongIsRefused)
{
    Transaction tra(att);
    auto insert = att.prepare(tra, QStringLiteral("INSERT INTO T (ID, NOME) VALUES (?, ?)"));
    // The euro sign has no place in ISO8859_1. bind() stands outside the EXPECT_THROW, so the
    // refusal has to come from execute() and not from here.
    insert.bind({std::int64_t(1), QStringLiteral("preço €")});
    EXPECT_THROW(insert.execute(tra), FbError);
    insert.bind({std::int64_t(1), QString(41, QLatin1Char('x'))});
    EXPECT_THROW(insert.execute(tra), FbError);
    // Forty characters fill VARCHAR(40) exactly, where 41 were refused. The same statement and
    // transaction must still work after two failures, and ID 1 is still free because neither left
    // a row.
    insert.bind({std::int64_t(1), QString(40, QLatin1Char('x'))});
    EXPECT_NO_THROW(insert.execute(tra));
}

TEST_P(DataLayer, TextAndBinaryBlobs)
{
    QString memo;
    for (int i = 0; i < 5000; ++i)
        memo += QStringLiteral("linha %1 ação\r\n").arg(i); // larger than one segment
    QByteArray photo;
    // Since 7 is odd, the low byte of i * 7 runs through all 256 values, zero bytes included.
    // 100000 bytes do not fit in one segment, whose length is a 16-bit number.
    for (int i = 0; i < 100000; ++i)
        photo.append(char(i * 7));
    Transaction tra(att);
    att.execute(tra, QStringLiteral("INSERT INTO T (ID, MEMO, FOTO) VALUES (?, ?, ?)"),
                {std::int64_t(1), memo, photo});
    tra.commit();
    const Row row = selectOne(1);
    EXPECT_EQ(row.string(QStringLiteral("MEMO")), memo);
    // std::get throws if the column came back as another type, so a binary blob read as text fails
    // here.
    EXPECT_EQ(std::get<QByteArray>(row[QStringLiteral("FOTO")]), photo);
}

TEST_P(DataLayer, TwoTransactionsOnOneAttachment)
{
    Transaction writer(att);
    // Both transactions are open on the same connection at once, and each call names the one it
    // works in.
    Transaction reader(att, TransactionOptions::reading());
    att.execute(writer, QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
    // Read committed: the reader does not see the writer's row until it commits.
    auto count = att.prepare(reader, QStringLiteral("SELECT COUNT(*) FROM T"));
    EXPECT_EQ(toInteger(count.fetchOne(reader)->at(0)), 0);
    writer.commit();
    // The reader is still the same transaction, with the same prepared statement. Under read
    // committed the new execution sees the committed row; a snapshot transaction would go on
    // counting 0.
    EXPECT_EQ(toInteger(count.fetchOne(reader)->at(0)), 1);
}

// Covers the two ways to end without a commit, the explicit rollback and the destructor. The inner
// blocks matter: they end each transaction before the final query looks.
TEST_P(DataLayer, RolledBackWriteLeavesNothing)
{
    {
        Transaction tra(att);
        att.execute(tra, QStringLiteral("INSERT INTO T (ID, NOME) VALUES (1, 'x')"));
        tra.rollback();
    }
    {
        Transaction tra(att);
        att.execute(tra, QStringLiteral("INSERT INTO T (ID, NOME) VALUES (2, 'y')"));
        // destroyed while active: rolled back
    }
    Transaction tra(att, TransactionOptions::reading());
    EXPECT_TRUE(att.query(tra, QStringLiteral("SELECT * FROM T")).empty());
}

TEST_P(DataLayer, LockConflictWaitsThenReports)
{
    {
        Transaction tra(att);
        att.execute(tra, QStringLiteral("INSERT INTO T (ID, VALOR) VALUES (1, 0)"));
        tra.commit();
    }
    // Stays uncommitted until after the other writer has given up, which keeps row 1 locked.
    Transaction holder(att);
    att.execute(holder, QStringLiteral("UPDATE T SET VALOR = VALOR + 1 WHERE ID = 1"));

    // The second writer has its own connection, as another user of the database would.
    Attachment other = Attachment::connect(params);
    // A writer that may wait two seconds for the lock waits it out, then
    // reports the conflict with the database's text.
    Transaction waiter(other, TransactionOptions{false, true, 2});
    const auto start = std::chrono::steady_clock::now();
    try {
        other.execute(waiter, QStringLiteral("UPDATE T SET VALOR = VALOR + 1 WHERE ID = 1"));
        FAIL() << "the update should have been refused";
    } catch (const FbError &e) {
        EXPECT_TRUE(e.isLockConflict()) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QStringLiteral("update conflicts"))) << e.text().toStdString();
    }
    // The bound lies well below the two seconds asked for: it tells a wait from an instant refusal
    // without resting on exact timing.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
    // The holder's change is untouched and still its own.
    holder.commit();
    // VALOR goes from 0 to 1, which is 10000 with four decimals. 20000 would mean that the refused
    // update was applied too.
    EXPECT_EQ(selectOne(1).numeric(QStringLiteral("VALOR")), (Numeric{10000, 4}));
}

// A writer waits for the holder of the row; when the holder rolls back it
// goes on. (When the holder commits, Firebird 3 reports an update conflict to
// the waiter: the stock procedures retry on it.)
TEST_P(DataLayer, WaitingWriterGoesOnWhenTheHolderRollsBack)
{
    {
        Transaction tra(att);
        att.execute(tra, QStringLiteral("INSERT INTO T (ID, VALOR) VALUES (1, 0)"));
        tra.commit();
    }
    Transaction holder(att);
    att.execute(holder, QStringLiteral("UPDATE T SET VALOR = VALOR + 1 WHERE ID = 1"));

    Attachment other = Attachment::connect(params);
    // A third connection does the watching, because other is busy in the second thread for as long
    // as it waits.
    Attachment monitor = Attachment::connect(params);
    // Asked before the thread starts, since from then on other belongs to it.
    const std::int64_t otherId = test::attachmentId(other);
    // launch::async forces a thread of its own. A deferred call would run only inside get(), after
    // the rollback, and would never be seen waiting.
    auto waiting = std::async(std::launch::async, [&] {
        // Thirty seconds leave time for the monitor to notice the wait, and still end the test if
        // the lock is never released.
        Transaction tra(other, TransactionOptions{false, true, 30});
        other.execute(tra, QStringLiteral("UPDATE T SET VALOR = VALOR + 10 WHERE ID = 1"));
        tra.commit();
    });
    // The other writer is seen waiting on the row before the holder lets go.
    const bool seenWaiting = test::awaitStatementRunning(monitor, otherId, QStringLiteral("VALOR + 10"), [&] {
        // A zero wait only looks. Ready means the writer has already ended, by success or by
        // error, so there is no waiting left to observe.
        return waiting.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    // EXPECT and not ASSERT: an early return would destroy waiting before holder, and the
    // destructor of this future blocks until the thread ends, which is itself blocked by the
    // holder's lock.
    EXPECT_TRUE(seenWaiting);
    // Must come before get(), which would otherwise block until the writer's own time runs out.
    holder.rollback();
    // get() rethrows whatever the thread threw, so an error in the other writer is reported here.
    EXPECT_NO_THROW(waiting.get());
    // 0 + 10 gives 100000 with four decimals. 110000 would mean that the holder's + 1 had survived
    // its rollback.
    EXPECT_EQ(selectOne(1).numeric(QStringLiteral("VALOR")), (Numeric{100000, 4}));
}

TEST_P(DataLayer, ProceduresGeneratorsAndReturning)
{
    Transaction ddl(att);
    // Without SUSPEND the procedure gives its outputs once, through EXECUTE PROCEDURE; LISTA below
    // suspends once per number and is read with SELECT.
    att.executeImmediate(ddl, QStringLiteral(
        "CREATE PROCEDURE SOMA (A INTEGER, B NUMERIC(15,2)) RETURNS (TOTAL NUMERIC(15,2), TEXTO VARCHAR(20)) AS "
        "BEGIN TOTAL = A + B; TEXTO = 'soma'; END"));
    att.executeImmediate(ddl, QStringLiteral(
        "CREATE PROCEDURE LISTA (N INTEGER) RETURNS (I INTEGER) AS "
        "BEGIN I = 1; WHILE (I <= N) DO BEGIN SUSPEND; I = I + 1; END END"));
    ddl.commit();

    Transaction tra(att);
    auto out = att.execute(tra, QStringLiteral("EXECUTE PROCEDURE SOMA(?, ?)"), {std::int64_t(2), Numeric{150, 2}});
    ASSERT_TRUE(out);
    // 2 + 1.50 = 3.50, held as 350 with two decimals.
    EXPECT_EQ(out->numeric(QStringLiteral("TOTAL")), (Numeric{350, 2}));
    EXPECT_EQ(out->string(QStringLiteral("TEXTO")), QStringLiteral("soma"));

    // The values of a list are bound by position, also when the parameter has a name.
    auto rows = att.query(tra, QStringLiteral("SELECT I FROM LISTA(:N)"), {std::int64_t(3)});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(toInteger(rows[2][QStringLiteral("I")]), 3);

    EXPECT_EQ(att.generatorValue(tra, QStringLiteral("GEN_T_ID")), 1);
    EXPECT_EQ(att.generatorValue(tra, QStringLiteral("GEN_T_ID")), 2);
    // What is passed must be a plain name and not a piece of SQL. The refusal does not advance the
    // sequence either: the insert below gets 3, right after 2.
    EXPECT_THROW(att.generatorValue(tra, QStringLiteral("GEN_T_ID; DROP TABLE T")), FbError);

    // RETURNING makes execute() hand back a row, as the outputs of a procedure do.
    auto ret = att.execute(tra, QStringLiteral("INSERT INTO T (ID, NOME) VALUES (GEN_ID(GEN_T_ID, 1), 'r') RETURNING ID"));
    ASSERT_TRUE(ret);
    EXPECT_EQ(toInteger(ret->at(0)), 3);
}

TEST_P(DataLayer, NamedParametersRepeatAndSkipStringsAndComments)
{
    Transaction tra(att);
    // The colons inside the string, the block comment and the line comment are not parameters. The
    // line break ends the -- comment, so :FLAG after it counts again.
    auto stmt = att.prepare(tra, QStringLiteral(
        "INSERT INTO T (ID, NOME, FLAG) VALUES (:ID, ':NAO' || :NOME /* :X */, -- :Y\n :FLAG)"));
    EXPECT_EQ(stmt.parameterNames(), (std::vector<QString>{QStringLiteral("ID"), QStringLiteral("NOME"), QStringLiteral("FLAG")}));
    // Given in lower case on purpose: the name is matched in any case.
    stmt.set(QStringLiteral("id"), std::int64_t(5));
    stmt.set(QStringLiteral("NOME"), QStringLiteral("x"));
    stmt.set(QStringLiteral("FLAG"), QStringLiteral("N"));
    stmt.execute(tra);
    EXPECT_EQ(stmt.affectedRows(), 1u);
    EXPECT_THROW(stmt.set(QStringLiteral("NADA"), std::int64_t(1)), FbError);
    // :A is written twice and the list is bound by position, so it takes two values.
    auto sum = att.query(tra, QStringLiteral("SELECT ID FROM T WHERE ID = :A OR ID = :A + 0"), {std::int64_t(5), std::int64_t(5)});
    EXPECT_EQ(sum.size(), 1u);
    // The quoted text reaches the database unchanged: ':NAO' joined with x is :NAOx.
    EXPECT_EQ(att.query(tra, QStringLiteral("SELECT NOME FROM T")).front().string(QStringLiteral("NOME")), QStringLiteral(":NAOx"));
}

TEST_P(DataLayer, DatabaseErrorsCarryTheServersTextAndCodes)
{
    Transaction tra(att);
    att.execute(tra, QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
    try {
        // The same ID in the same transaction breaks the primary key at once, with no commit
        // needed.
        att.execute(tra, QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
        FAIL();
    } catch (const FbError &e) {
        EXPECT_TRUE(e.hasCode(isc_unique_key_violation)) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QStringLiteral("PRIMARY"), Qt::CaseInsensitive)) << e.text().toStdString();
        // 23000 is the standard SQLSTATE for a broken integrity constraint, independent of
        // Firebird's own codes.
        EXPECT_EQ(e.sqlState(), QStringLiteral("23000"));
    }
    // An unknown column is already refused by prepare(), before anything is executed.
    EXPECT_THROW(att.prepare(tra, QStringLiteral("SELECT NADA FROM T")), FbError);
}

// A parameter that is NULL in one execution and holds a value in the next
// (or text of another length where the column is not text) writes what each
// execution carries.
TEST_P(DataLayer, NullsAndValuesOfEveryKindAlternateInOneStatement)
{
    Transaction ddl(att);
    att.executeImmediate(ddl, QStringLiteral(
        "CREATE TABLE K (ID INTEGER NOT NULL PRIMARY KEY, B BOOLEAN, I BIGINT, V NUMERIC(15,2), D DOUBLE PRECISION, "
        "TX VARCHAR(10), N INTEGER, DT DATE, DA DATE, H TIME, TS TIMESTAMP, BL BLOB SUB_TYPE BINARY, "
        "MM BLOB SUB_TYPE TEXT)"));
    ddl.commit();

    struct Column
    {
        const char *name;
        // What three executions bind, and what each reads back as.
        std::vector<std::pair<Value, Value>> values;
    };
    // Longer than one blob segment can be, and starting with a zero byte, so code that treats it
    // as a C string would lose all of it.
    QByteArray big(70000, 'z');
    big[0] = '\0';
    // The order must match the column list of the INSERT below, because values are bound by
    // position. The two halves of a pair differ where the database converts: -7 without decimals
    // reads as -700 with two, and the text 1.1.2027 as a date. An empty QString is still text and
    // must not read back as NULL.
    const std::vector<Column> columns = {
        {"B", {{true, true}, {false, false}, {true, true}}},
        {"I", {{std::int64_t(1), std::int64_t(1)}, {std::int64_t(-2), std::int64_t(-2)},
               {std::int64_t(9000000000), std::int64_t(9000000000)}}},
        {"V", {{Numeric{1250, 2}, Numeric{1250, 2}}, {Numeric{-7, 0}, Numeric{-700, 2}},
               {Numeric{922337203685477, 2}, Numeric{922337203685477, 2}}}},
        {"D", {{1.5, 1.5}, {-0.25, -0.25}, {1e10, 1e10}}},
        {"TX", {{QStringLiteral("a"), QStringLiteral("a")}, {QStringLiteral("ação às 9h"), QStringLiteral("ação às 9h")},
                {QString(), QString()}}},
        // Text where the column is not text, of growing and shrinking lengths.
        {"N", {{QStringLiteral("7"), std::int64_t(7)}, {QStringLiteral("-12345"), std::int64_t(-12345)},
               {QStringLiteral("42"), std::int64_t(42)}}},
        {"DT", {{QStringLiteral("2026-3-1"), QDate(2026, 3, 1)}, {QStringLiteral("2026-02-28"), QDate(2026, 2, 28)},
                {QStringLiteral("1.1.2027"), QDate(2027, 1, 1)}}},
        {"DA", {{QDate(2026, 1, 2), QDate(2026, 1, 2)}, {QDate(1999, 12, 31), QDate(1999, 12, 31)},
                {QDate(2030, 6, 15), QDate(2030, 6, 15)}}},
        {"H", {{QTime(8, 30), QTime(8, 30)}, {QTime(23, 59, 59, 990), QTime(23, 59, 59, 990)}, {QTime(0, 0), QTime(0, 0)}}},
        {"TS", {{QDateTime(QDate(2026, 5, 1), QTime(12, 0)), QDateTime(QDate(2026, 5, 1), QTime(12, 0))},
                {QDateTime(QDate(2001, 1, 1), QTime(0, 0, 1, 500)), QDateTime(QDate(2001, 1, 1), QTime(0, 0, 1, 500))},
                {QDateTime(QDate(2026, 12, 31), QTime(23, 59)), QDateTime(QDate(2026, 12, 31), QTime(23, 59))}}},
        {"BL", {{QByteArray("\x01\x02", 2), QByteArray("\x01\x02", 2)}, {big, big}, {QByteArray("x"), QByteArray("x")}}},
        {"MM", {{QStringLiteral("memo"), QStringLiteral("memo")}, {QStringLiteral("ação"), QStringLiteral("ação")},
                {QString(300, QLatin1Char('m')), QString(300, QLatin1Char('m'))}}},
    };
    // Which value each execution binds: -1 for NULL. NULL first, NULL after
    // a value, a value after a value, and back.
    const std::vector<int> pattern = {-1, 0, -1, 1, 2, -1, 0};

    Transaction tra(att);
    auto insert = att.prepare(tra, QStringLiteral(
        "INSERT INTO K (ID, B, I, V, D, TX, N, DT, DA, H, TS, BL, MM) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // There are as many rows as places in the pattern, so each column goes through the whole of
    // it, only from a different start.
    for (std::size_t r = 0; r < pattern.size(); ++r) {
        insert.set(0, std::int64_t(r));
        for (std::size_t c = 0; c < columns.size(); ++c) {
            // Shift the pattern per column so that the kinds do not switch together.
            const int pick = pattern[(r + c) % pattern.size()];
            // Parameter 0 is the ID, hence c + 1. In row 0, B (c = 0) takes pattern[0] and is
            // NULL, while I (c = 1) takes pattern[1], which picks its first value.
            insert.set(int(c + 1), pick < 0 ? Value{} : columns[c].values[std::size_t(pick)].first);
        }
        insert.execute(tra);
    }
    tra.commit();

    Transaction reader(att, TransactionOptions::reading());
    const auto rows = att.query(reader, QStringLiteral("SELECT * FROM K ORDER BY ID"));
    ASSERT_EQ(rows.size(), pattern.size());
    for (std::size_t r = 0; r < pattern.size(); ++r) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            // The same formula as in the writing loop; the two must change together.
            const int pick = pattern[(r + c) % pattern.size()];
            const QString name = QString::fromLatin1(columns[c].name);
            const Value &got = rows[r][name];
            const Value expected = pick < 0 ? Value{} : columns[c].values[std::size_t(pick)].second;
            // Compares the type as well as the value, so a number that came back as text fails.
            // The message is cut at 40 characters because of the large blob.
            EXPECT_TRUE(got == expected) << "row " << r << " column " << columns[c].name << ": read "
                                         << displayText(got).left(40).toStdString() << ", expected "
                                         << displayText(expected).left(40).toStdString();
        }
    }
}

// A connection that cannot be detached (a transaction still open on it) is
// let go all the same, by disconnect() and by the destructor; a transaction
// whose rollback fails is let go too. Nothing stays attached to the database.
TEST_P(DataLayer, AFailedDetachOrRollbackLetsGoOfTheHandle)
{
    {
        Attachment other = Attachment::connect(params);
        Transaction open(other);
        other.execute(open, QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
        // The open transaction makes the detach fail. The error is reported, but the object must
        // already count as disconnected, so a second call has nothing to do.
        EXPECT_THROW(other.disconnect(), FbError);
        EXPECT_FALSE(other.isConnected());
        EXPECT_NO_THROW(other.disconnect());
        // The transaction went with its connection.
        EXPECT_THROW(open.rollback(), FbError);
        // The rollback failed for want of a connection, yet the transaction must not stay active;
        // the next rollback then passes without an error.
        EXPECT_FALSE(open.isActive());
        EXPECT_NO_THROW(open.rollback());
    }
    {
        // Declared before the connection on purpose: locals are destroyed in reverse order, so
        // other goes first while the transaction is still open.
        Transaction open;
        Attachment other = Attachment::connect(params);
        open.start(other);
        other.execute(open, QStringLiteral("INSERT INTO T (ID) VALUES (2)"));
        // The connection is destroyed first, with the transaction open.
    }
    // A server lets go of a dropped connection on its own time: each look
    // is a new snapshot of the monitoring tables, until a deadline.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // An empty optional differs from 0 as well, so the loop goes on until a real zero is read or
    // the time is up.
    std::optional<std::int64_t> others;
    do {
        Transaction look(att, TransactionOptions::reading());
        others = toInteger(att.query(look, QStringLiteral(
                     "SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 "
                     "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION")).front().at(0));
    } while (others != std::optional<std::int64_t>(0) && std::chrono::steady_clock::now() < deadline);
    // CURRENT_CONNECTION leaves out att itself, and the system flag leaves out the engine's own
    // attachments, so the two connections made above are the ones that could be counted.
    EXPECT_EQ(others, std::optional<std::int64_t>(0));
    Transaction tra(att, TransactionOptions::reading());
    // Neither insert was committed, so rows 1 and 2 must both be gone with their connections.
    EXPECT_TRUE(att.query(tra, QStringLiteral("SELECT * FROM T")).empty());
}

TEST_P(DataLayer, WithoutAConnectionEveryCallIsRefusedWithTheSameMessage)
{
    Attachment none;
    Transaction tra;
    const QString message = QStringLiteral("Sem conexão com o banco de dados.");
    // True only for an FbError with exactly this text. A call that passes gives false, and any
    // other exception leaves the lambda and fails the test.
    auto refused = [&](auto &&call) {
        try {
            call();
        } catch (const FbError &e) {
            return e.text() == message;
        }
        return false;
    };
    // The transaction was never started either; the message shows that the missing connection is
    // what gets reported.
    EXPECT_TRUE(refused([&] { none.executeImmediate(tra, QStringLiteral("DELETE FROM T")); }));
    EXPECT_TRUE(refused([&] { none.prepare(tra, QStringLiteral("SELECT 1 FROM RDB$DATABASE")); }));
    EXPECT_TRUE(refused([&] { none.query(tra, QStringLiteral("SELECT 1 FROM RDB$DATABASE")); }));
    EXPECT_TRUE(refused([&] { none.generatorValue(tra, QStringLiteral("GEN_T_ID")); }));
    EXPECT_TRUE(refused([&] { none.dropDatabase(); }));
    EXPECT_TRUE(refused([&] { tra.start(none); }));
    // A start that was refused must not leave the transaction marked as active.
    EXPECT_FALSE(tra.isActive());
}

TEST_P(DataLayer, TheServerTellsWhichStatementsAreQueries)
{
    Transaction ddl(att);
    att.executeImmediate(ddl, QStringLiteral(
        "CREATE PROCEDURE LISTA2 RETURNS (I INTEGER) AS BEGIN I = 1; SUSPEND; END"));
    att.executeImmediate(ddl, QStringLiteral(
        "CREATE PROCEDURE NADA (A INTEGER) RETURNS (B INTEGER) AS BEGIN B = A; END"));
    ddl.commit();
    Transaction tra(att);
    // The first word would not be enough to tell: some of these open with a comment, with WITH, or
    // with EXECUTE BLOCK, which is a query here because it suspends.
    for (const char *sql : {"SELECT * FROM T", "  select ID from T", "/* lista */ SELECT I FROM LISTA2",
                            "-- linha\nSELECT 1 FROM RDB$DATABASE", "WITH X AS (SELECT 1 AS A FROM RDB$DATABASE) SELECT A FROM X",
                            "SELECT ID FROM T FOR UPDATE",
                            "EXECUTE BLOCK RETURNS (A INTEGER) AS BEGIN A = 1; SUSPEND; END"})
        EXPECT_TRUE(att.prepare(tra, QString::fromLatin1(sql)).isQuery()) << sql;
    // RETURNING and the outputs of a procedure give back one row, but no cursor to fetch from, so
    // these are not queries. They are only prepared, and no row is written.
    for (const char *sql : {"INSERT INTO T (ID) VALUES (1)", "INSERT INTO T (ID) VALUES (2) RETURNING ID",
                            "UPDATE T SET NOME = 'x'", "DELETE FROM T", "EXECUTE PROCEDURE NADA(1)"})
        EXPECT_FALSE(att.prepare(tra, QString::fromLatin1(sql)).isQuery()) << sql;
    // A statement that was never prepared answers false and does not throw.
    EXPECT_FALSE(Statement().isQuery());
}

// Each transaction gets the options it asks for, whatever was asked before.
TEST_P(DataLayer, TransactionsKeepTheirOwnOptions)
{
    {
        Transaction tra(att);
        att.execute(tra, QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
        tra.commit();
    }
    // Stays open to the end of the test. Its update of row 1 keeps that row locked for the second
    // part.
    Transaction writing(att);
    // The second round shows that opening a read transaction in between changes nothing for the
    // writer, nor the other way round.
    for (int round = 0; round < 2; ++round) {
        Transaction reading(att, TransactionOptions::reading());
        EXPECT_THROW(att.execute(reading, QStringLiteral("INSERT INTO T (ID) VALUES (2)")), FbError);
        EXPECT_NO_THROW(att.execute(writing, QStringLiteral("UPDATE T SET NOME = 'w' WHERE ID = 1")));
    }
    // Another writer that does not wait is refused at once; one that waits
    // two seconds is refused after them.
    Attachment other = Attachment::connect(params);
    // Not waiting comes both before and after waiting, so options carried over from the previous
    // transaction would show in either direction.
    for (const TransactionOptions &options : {TransactionOptions{false, false, 0}, TransactionOptions{false, true, 2},
                                              TransactionOptions{false, false, 0}}) {
        Transaction tra(other, options);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_THROW(other.execute(tra, QStringLiteral("UPDATE T SET NOME = 'o' WHERE ID = 1")), FbError);
        // The time is taken right after the refusal, before the transaction is rolled back. The
        // 900 ms limit parks the instant refusal on one side and the two-second wait on the other.
        const auto waited = std::chrono::steady_clock::now() - start;
        if (options.wait)
            EXPECT_GE(waited, std::chrono::milliseconds(900));
        else
            EXPECT_LT(waited, std::chrono::milliseconds(900));
    }
}

// The rows of one statement share one index of their columns; a column is
// found by its name in any letter case, the first of two of one name.
TEST_P(DataLayer, RowsOfAStatementShareTheirColumnsFoundByNameInAnyCase)
{
    Transaction tra(att);
    att.execute(tra, QStringLiteral("INSERT INTO T (ID, NOME) VALUES (1, 'UM')"));
    att.execute(tra, QStringLiteral("INSERT INTO T (ID, NOME) VALUES (2, 'DOIS')"));
    // ID occurs twice, at places 0 and 2, and the quoted alias keeps its mixed case in the
    // database.
    const std::vector<Row> linhas =
        att.query(tra, QStringLiteral("SELECT ID, NOME, ID + 10 AS ID, NOME AS \"Apelido\" FROM T ORDER BY 1"));
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(linhas[0].columns(), linhas[1].columns());
    EXPECT_EQ(linhas[1].indexOf(QStringLiteral("NOME")), 1);
    EXPECT_EQ(linhas[1][QStringLiteral("nome")], Value(QStringLiteral("DOIS")));
    // The first ID wins and gives 2; the second, ID + 10, would give 12.
    EXPECT_EQ(linhas[1][QStringLiteral("Id")], Value(std::int64_t(2)));
    EXPECT_EQ(linhas[1][QStringLiteral("APELIDO")], Value(QStringLiteral("DOIS")));
    // find() answers -1 for an unknown name, while the index operator on a row throws.
    EXPECT_EQ(linhas[0].columns()->find(QStringLiteral("FALTA")), -1);
    EXPECT_THROW(linhas[0][QStringLiteral("FALTA")], FbError);
    // Rows made from names alone find them as well.
    const Row feita(std::make_shared<const std::vector<QString>>(std::vector<QString>{QStringLiteral("A")}),
                    {Value(std::int64_t(1))});
    EXPECT_EQ(feita[QStringLiteral("a")], Value(std::int64_t(1)));
    // A default Row has no columns at all and must still answer; selectOne returns one when it
    // finds nothing.
    EXPECT_EQ(Row().size(), 0);
}

// The lambda ends each test name with its mode in place of a bare index, so a failure shows which
// engine it came from.
INSTANTIATE_TEST_SUITE_P(Modes, DataLayer, ::testing::Values(DbMode::Embedded, DbMode::Server),
                         [](const auto &info) { return test::modeName(info.param); });

// Exact numerics read as integers and as text without going through floating
// point; a value that does not fit is refused instead of wrapping around.
TEST(Values, NumericsConvertExactlyAndRefuseOverflow)
{
    EXPECT_EQ(toText(Numeric{123456, 4}), QStringLiteral("12,3456"));
    // Zeros at the end are kept: the number of decimals comes from the scale and not from the
    // value.
    EXPECT_EQ(toText(Numeric{125000, 4}), QStringLiteral("12,5000"));
    // The whole part is 0 and carries no sign, so the minus has to be written from the value
    // itself.
    EXPECT_EQ(toText(Numeric{-5, 4}), QStringLiteral("-0,0005"));
    EXPECT_EQ(toText(Numeric{0, 2}), QStringLiteral("0,00"));
    EXPECT_EQ(toText(Numeric{42, 0}), QStringLiteral("42"));
    // The smallest 64-bit integer has no positive counterpart, so turning it positive before
    // splitting off the digits would overflow.
    EXPECT_EQ(toText(Numeric{std::numeric_limits<std::int64_t>::min(), 4}),
              QStringLiteral("-922337203685477,5808"));
    // A negative scale counts zeros to append: -12 * 1000.
    EXPECT_EQ(toText(Numeric{-12, -3}), QStringLiteral("-12000"));

    // Cuts toward zero; rounding down would give -124.
    EXPECT_EQ(toInteger(Numeric{-12345, 2}), -123); // the integer part, as a cast would
    EXPECT_EQ(toInteger(Numeric{12399, 2}), 123);
    EXPECT_EQ(toInteger(Numeric{7, -2}), 700);
    // Divides by 10^18, the largest power of ten that fits in 64 bits: 9.22... becomes 9.
    EXPECT_EQ(toInteger(Numeric{std::numeric_limits<std::int64_t>::max(), 18}), 9);

    // 10 * 10^18 is 10^19, above the 64-bit limit of about 9.22 * 10^18, though both factors fit.
    EXPECT_ANY_THROW(toInteger(Numeric{10, -18}));
    EXPECT_ANY_THROW(toText(Numeric{-10, -18}));
    // The smallest positive value that overflows at this scale: 922337203685477581 * 10 ends in
    // 5810, just past the maximum, which ends in 5807.
    EXPECT_ANY_THROW(toInteger(Numeric{std::numeric_limits<std::int64_t>::max() / 10 + 1, -1}));
}

} // namespace
