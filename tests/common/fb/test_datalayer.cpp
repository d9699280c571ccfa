#include "common/fb/Attachment.h"
#include "common/fb/FbError.h"
#include "common/fb/Statement.h"
#include "common/fb/Transaction.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>
#include <ibase.h>

#include <chrono>
#include <future>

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
        ddl.commit();
    }

    void TearDown() override
    {
        if (att.isConnected())
            att.dropDatabase();
    }

    Row selectOne(int id)
    {
        Transaction tra(att, TransactionOptions::reading());
        auto row = att.query(tra, QStringLiteral("SELECT * FROM T WHERE ID = ?"), {std::int64_t(id)});
        EXPECT_EQ(row.size(), 1u);
        return row.empty() ? Row() : row.front();
    }

    ConnectParams params;
    Attachment att;
};

TEST_P(DataLayer, ExactNumericRoundTrip)
{
    const std::vector<Numeric> values = {
        {123456, 4}, {1234567890123456, 4}, {-1, 4}, {0, 4}, {922337203685477580, 4},
    };
    Transaction tra(att);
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
    EXPECT_EQ(row.numeric(QStringLiteral("VALOR")), (Numeric{125000, 4}));
    EXPECT_EQ(row.numeric(QStringLiteral("PRECO")), (Numeric{700, 2}));
    EXPECT_EQ(row.numeric(QStringLiteral("QTD")), (Numeric{7501, 3}));
}

TEST_P(DataLayer, Latin1TextNullsDatesAndFlags)
{
    const QString accented = QStringLiteral("Ação São João Çé º ª");
    Transaction tra(att);
    att.execute(tra, QStringLiteral("INSERT INTO T (ID, NOME, FLAG, DATA, HORA) VALUES (?, ?, ?, ?, ?)"),
                {std::int64_t(1), accented, QStringLiteral("Y"), QDate(2026, 2, 28),
                 QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58, 120))});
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
    EXPECT_EQ(toInteger(len.front().at(0)), accented.size());

    const Row empty = selectOne(2);
    for (const char *col : {"NOME", "FLAG", "DATA", "VALOR", "MEMO"})
        EXPECT_TRUE(empty.isNull(QString::fromLatin1(col))) << col;
    EXPECT_EQ(empty.string(QStringLiteral("FLAG"), QStringLiteral("N")), QStringLiteral("N"));
}

TEST_P(DataLayer, TextThatLatin1CannotHoldOrTooLongIsRefused)
{
    Transaction tra(att);
    auto insert = att.prepare(tra, QStringLiteral("INSERT INTO T (ID, NOME) VALUES (?, ?)"));
    insert.bind({std::int64_t(1), QStringLiteral("preço €")});
    EXPECT_THROW(insert.execute(tra), FbError);
    insert.bind({std::int64_t(1), QString(41, QLatin1Char('x'))});
    EXPECT_THROW(insert.execute(tra), FbError);
    insert.bind({std::int64_t(1), QString(40, QLatin1Char('x'))});
    EXPECT_NO_THROW(insert.execute(tra));
}

TEST_P(DataLayer, TextAndBinaryBlobs)
{
    QString memo;
    for (int i = 0; i < 5000; ++i)
        memo += QStringLiteral("linha %1 ação\r\n").arg(i); // larger than one segment
    QByteArray photo;
    for (int i = 0; i < 100000; ++i)
        photo.append(char(i * 7));
    Transaction tra(att);
    att.execute(tra, QStringLiteral("INSERT INTO T (ID, MEMO, FOTO) VALUES (?, ?, ?)"),
                {std::int64_t(1), memo, photo});
    tra.commit();
    const Row row = selectOne(1);
    EXPECT_EQ(row.string(QStringLiteral("MEMO")), memo);
    EXPECT_EQ(std::get<QByteArray>(row[QStringLiteral("FOTO")]), photo);
}

TEST_P(DataLayer, TwoTransactionsOnOneAttachment)
{
    Transaction writer(att);
    Transaction reader(att, TransactionOptions::reading());
    att.execute(writer, QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
    // Read committed: the reader does not see the writer's row until it commits.
    auto count = att.prepare(reader, QStringLiteral("SELECT COUNT(*) FROM T"));
    EXPECT_EQ(toInteger(count.fetchOne(reader)->at(0)), 0);
    writer.commit();
    EXPECT_EQ(toInteger(count.fetchOne(reader)->at(0)), 1);
}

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
    Transaction holder(att);
    att.execute(holder, QStringLiteral("UPDATE T SET VALOR = VALOR + 1 WHERE ID = 1"));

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
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
    // The holder's change is untouched and still its own.
    holder.commit();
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
    auto waiting = std::async(std::launch::async, [&] {
        Transaction tra(other, TransactionOptions{false, true, 30});
        other.execute(tra, QStringLiteral("UPDATE T SET VALOR = VALOR + 10 WHERE ID = 1"));
        tra.commit();
    });
    holder.rollback();
    EXPECT_NO_THROW(waiting.get());
    EXPECT_EQ(selectOne(1).numeric(QStringLiteral("VALOR")), (Numeric{100000, 4}));
}

TEST_P(DataLayer, ProceduresGeneratorsAndReturning)
{
    Transaction ddl(att);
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
    EXPECT_EQ(out->numeric(QStringLiteral("TOTAL")), (Numeric{350, 2}));
    EXPECT_EQ(out->string(QStringLiteral("TEXTO")), QStringLiteral("soma"));

    auto rows = att.query(tra, QStringLiteral("SELECT I FROM LISTA(:N)"), {std::int64_t(3)});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(toInteger(rows[2][QStringLiteral("I")]), 3);

    EXPECT_EQ(att.generatorValue(tra, QStringLiteral("GEN_T_ID")), 1);
    EXPECT_EQ(att.generatorValue(tra, QStringLiteral("GEN_T_ID")), 2);
    EXPECT_THROW(att.generatorValue(tra, QStringLiteral("GEN_T_ID; DROP TABLE T")), FbError);

    auto ret = att.execute(tra, QStringLiteral("INSERT INTO T (ID, NOME) VALUES (GEN_ID(GEN_T_ID, 1), 'r') RETURNING ID"));
    ASSERT_TRUE(ret);
    EXPECT_EQ(toInteger(ret->at(0)), 3);
}

TEST_P(DataLayer, NamedParametersRepeatAndSkipStringsAndComments)
{
    Transaction tra(att);
    auto stmt = att.prepare(tra, QStringLiteral(
        "INSERT INTO T (ID, NOME, FLAG) VALUES (:ID, ':NAO' || :NOME /* :X */, -- :Y\n :FLAG)"));
    EXPECT_EQ(stmt.parameterNames(), (std::vector<QString>{QStringLiteral("ID"), QStringLiteral("NOME"), QStringLiteral("FLAG")}));
    stmt.set(QStringLiteral("id"), std::int64_t(5));
    stmt.set(QStringLiteral("NOME"), QStringLiteral("x"));
    stmt.set(QStringLiteral("FLAG"), QStringLiteral("N"));
    stmt.execute(tra);
    EXPECT_EQ(stmt.affectedRows(), 1u);
    EXPECT_THROW(stmt.set(QStringLiteral("NADA"), std::int64_t(1)), FbError);
    auto sum = att.query(tra, QStringLiteral("SELECT ID FROM T WHERE ID = :A OR ID = :A + 0"), {std::int64_t(5), std::int64_t(5)});
    EXPECT_EQ(sum.size(), 1u);
    EXPECT_EQ(att.query(tra, QStringLiteral("SELECT NOME FROM T")).front().string(QStringLiteral("NOME")), QStringLiteral(":NAOx"));
}

TEST_P(DataLayer, DatabaseErrorsCarryTheServersTextAndCodes)
{
    Transaction tra(att);
    att.execute(tra, QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
    try {
        att.execute(tra, QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
        FAIL();
    } catch (const FbError &e) {
        EXPECT_TRUE(e.hasCode(isc_unique_key_violation)) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QStringLiteral("PRIMARY"), Qt::CaseInsensitive)) << e.text().toStdString();
        EXPECT_EQ(e.sqlState(), QStringLiteral("23000"));
    }
    EXPECT_THROW(att.prepare(tra, QStringLiteral("SELECT NADA FROM T")), FbError);
}

INSTANTIATE_TEST_SUITE_P(Modes, DataLayer, ::testing::Values(DbMode::Embedded, DbMode::Server),
                         [](const auto &info) { return test::modeName(info.param); });

} // namespace
