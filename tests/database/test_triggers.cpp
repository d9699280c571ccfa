/*
 * Checks the rules the database keeps by itself, whatever program writes to it: prices pushed from
 * a class to its products, index columns and keys it numbers, one open session for each terminal,
 * and catalogue rows and codes guarded by constraints. It also checks that the generators the
 * programs draw from exist and may be used. Each test builds its own shop database, writes with
 * plain SQL and reads back in a later transaction or through RETURNING. Similar tables share one
 * parameterised test fed from a list, and the session tests run in both database modes.
 */
#include "common/fb/FbError.h"
#include "common/fb/Transaction.h"
#include "tests/support/DbTestHelpers.h"
#include "tests/support/ShopDatabase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <ostream>
#include <set>
#include <utility>

using namespace dolvero;
using namespace dolvero::fb;
using dolvero::test::DbMode;
using dolvero::test::latin;
using dolvero::test::refusal;
using dolvero::test::runAlone;

namespace {

// Runs a statement with a RETURNING clause and gives its first column. A NULL becomes -1, which
// fails the comparisons with positive numbers instead of passing unnoticed, and a statement that
// returns no row throws.
std::int64_t returnedInteger(Attachment &att, Transaction &tra, const QString &sql, const std::vector<Value> &params = {})
{
    const std::optional<Row> row = att.execute(tra, sql, params);
    if (!row)
        throw FbError(QStringLiteral("no row returned by: ") + sql);
    return toInteger(row->at(0)).value_or(-1);
}

// Keeps the order of the query, so callers that compare whole lists need an ORDER BY. A NULL shows
// up as -1.
std::vector<std::int64_t> integers(Attachment &att, Transaction &tra, const QString &sql)
{
    std::vector<std::int64_t> out;
    for (const Row &row : att.query(tra, sql))
        out.push_back(toInteger(row.at(0)).value_or(-1));
    return out;
}

// Makes "NAME=value" text of a whole row for failure messages, with NULL written out so that it is
// not mistaken for an empty string.
std::string describe(const Row &row)
{
    QStringList parts;
    for (int i = 0; i < row.size(); ++i)
        parts << row.names()[std::size_t(i)] + QLatin1Char('=')
                     + (isNull(row.at(i)) ? QStringLiteral("NULL") : displayText(row.at(i)));
    return parts.join(QStringLiteral(", ")).toStdString();
}

/* ------------------------------------------------------------------------ */
/* Price classes                                                            */
/* ------------------------------------------------------------------------ */

Row productRow(Attachment &att, Transaction &tra, const char *code)
{
    // Anything but exactly one row is an error, so the tests never compare against a missing
    // product.
    const auto rows = att.query(tra, QStringLiteral("SELECT * FROM PRODUTOS WHERE CODIGO = ?"), {latin(code)});
    if (rows.size() != 1)
        throw FbError(QStringLiteral("product %1 not found").arg(latin(code)));
    return rows.front();
}

TEST(PriceClassPush, UpdatingAClassCopiesItsPricesAndPromotionToItsProductsOnly)
{
    test::ShopDatabase db;
    // The class has a promotion with no end date and no prices for payment in instalments. These
    // NULLs matter: they must be copied over the product's own values too, not skipped.
    db.execute(QStringLiteral(
        "INSERT INTO CLASSEPRECOS (CODIGO,NOME,PRECOCUSTO,LUCRO,PRECOVENDA,DATAINICIOPROM,DATAFINALPROM,"
        "DESCPROMVISTA,DESCPROMPRAZO,PRECOPROMVISTA,PRECOPROMPRAZO) "
        "VALUES (1,'CLASSE A',10,35,13.5,DATE '2024-01-01',NULL,10,NULL,12.15,NULL)"));
    db.execute(QStringLiteral(
        "INSERT INTO CLASSEPRECOS (CODIGO,NOME,PRECOCUSTO,LUCRO,PRECOVENDA) VALUES (2,'CLASSE B',20,50,30)"));
    // P1 starts with a value different from the class's in every copied column, so a column left
    // out of the copy cannot pass by chance.
    db.execute(QStringLiteral(
        "INSERT INTO PRODUTOS (CODIGO,PRODUTO,PRECOCUSTO,LUCRO,PRECOVENDA,INICIOPROM,FINALPROM,DESCPROMVISTA,"
        "DESCPROMPRAZO,PRECOPROMVISTA,PRECOPROMPRAZO,CLASSEPRECO) "
        "VALUES ('P1','UM',1,1,1,DATE '2020-01-01',DATE '2020-02-01',5,5,0.95,0.95,1)"));
    // P2 has no class and P3 belongs to class 2. They are the control rows, which the update of
    // class 1 must not touch.
    db.execute(QStringLiteral(
        "INSERT INTO PRODUTOS (CODIGO,PRODUTO,PRECOCUSTO,LUCRO,PRECOVENDA) VALUES ('P2','DOIS',2,2,2)"));
    db.execute(QStringLiteral(
        "INSERT INTO PRODUTOS (CODIGO,PRODUTO,PRECOCUSTO,LUCRO,PRECOVENDA,CLASSEPRECO) "
        "VALUES ('P3','TRES',3,3,3,2)"));

    // The price screen works as the application user.
    Attachment att = Attachment::connect(db.userParams());
    // Both rows are read whole before the update, so that any changed column is noticed later, not
    // just the price ones.
    Row noClassBefore, otherClassBefore;
    {
        Transaction tra(att, TransactionOptions::reading());
        noClassBefore = productRow(att, tra, "P2");
        otherClassBefore = productRow(att, tra, "P3");
    }
    // Setting the code to itself changes nothing in the class but still fires its update trigger.
    // The copy must happen on any update, even when no price has changed.
    runAlone(att, QStringLiteral("UPDATE CLASSEPRECOS SET CODIGO = CODIGO WHERE CODIGO = ?"), {std::int64_t(1)});

    Transaction tra(att, TransactionOptions::reading());
    const Row p1 = productRow(att, tra, "P1");
    // A Numeric holds the unscaled number and its decimal places: 121500 with 4 places is 12.15,
    // which is 13.50 less 10%. A monostate stands for NULL.
    const std::vector<std::pair<const char *, Value>> expected = {
        {"PRECOCUSTO", Numeric{100000, 4}},
        {"LUCRO", Numeric{350000, 4}},
        {"PRECOVENDA", Numeric{135000, 4}},
        {"INICIOPROM", QDate(2024, 1, 1)},
        {"FINALPROM", std::monostate{}},
        {"DESCPROMVISTA", Numeric{100000, 4}},
        {"DESCPROMPRAZO", std::monostate{}},
        {"PRECOPROMVISTA", Numeric{121500, 4}},
        {"PRECOPROMPRAZO", std::monostate{}},
    };
    for (const auto &[column, value] : expected)
        EXPECT_TRUE(p1[latin(column)] == value) << column << " of P1: " << describe(p1);
    EXPECT_EQ(p1.integer(QStringLiteral("CLASSEPRECO")), 1);

    const Row noClassAfter = productRow(att, tra, "P2");
    const Row otherClassAfter = productRow(att, tra, "P3");
    EXPECT_TRUE(noClassAfter.values() == noClassBefore.values()) << describe(noClassAfter);
    EXPECT_TRUE(otherClassAfter.values() == otherClassBefore.values()) << describe(otherClassAfter);
}

/* ------------------------------------------------------------------------ */
/* Increasing INDICE                                                        */
/* ------------------------------------------------------------------------ */

// A table whose INDICE the database assigns, with the other columns a row
// needs; %1 in the values is replaced by the row's number.
struct IndexedTable
{
    const char *table;
    const char *columns;
    const char *values;
};

// The columns and values are pasted into the SQL as they are, so the literals carry their own
// quotes. With row number 3, 'ECF%1' becomes 'ECF3', which keeps the rows of one test apart.
const IndexedTable kIndexedTables[] = {
    {"PAFMOVIMENTACAOECFR1", "NUMEROSERIEECF", "'ECF%1'"},
    {"PAFMOVIMENTACAOECFR2", "DATAMOVIMENTO, NUMEROSERIEECF", "DATE '2024-01-01', 'ECF%1'"},
    {"PAFMOVIMENTACAOECFR3", "DATAMOVIMENTO, NUMEROSERIEECF, TOTALIZADORPARCIAL", "DATE '2024-01-01', 'ECF%1', 'T01'"},
    {"PAFMOVIMENTACAOECFR4", "NUMEROSERIEECF", "'ECF%1'"},
    {"PAFMOVIMENTACAOECFR5", "NUMEROSERIEECF", "'ECF%1'"},
    {"PAFMOVIMENTACAOECFR6", "NUMEROSERIEECF", "'ECF%1'"},
    {"PAFMOVIMENTACAOECFR7", "NUMEROSERIEECF", "'ECF%1'"},
    {"TOTALIZACAOECF", "NUMEROSERIE", "'ECF%1'"},
    // Closed sessions, so the one-open-session rule stays out of the way.
    {"SESSAOCAIXA", "TERMINAL, IDSESSAO, FECHAMENTO", "1, %1, TIMESTAMP '2024-01-01 20:00:00'"},
};

// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as the
// struct. Without it a failing case would be shown as raw bytes.
void PrintTo(const IndexedTable &t, std::ostream *out)
{
    *out << t.table;
}

class IncreasingIndex : public ::testing::TestWithParam<IndexedTable>
{
};

TEST_P(IncreasingIndex, AssignedOnInsertWhateverIsPassedAndKeptOnUpdate)
{
    const IndexedTable &t = GetParam();
    test::ShopDatabase db;
    Attachment att = db.connectAdmin();

    int rowNumber = 0;
    // There are three ways to pass the index: nullopt leaves the column out of the statement, an
    // empty Value sends NULL, and anything else sends that number. What comes back is the value
    // really stored, as RETURNING reports it after the insert triggers.
    auto insert = [&](Transaction &tra, std::optional<Value> passed) {
        const QString values = latin(t.values).arg(++rowNumber);
        const QString sql = passed
            ? QStringLiteral("INSERT INTO %1 (INDICE, %2) VALUES (?, %3) RETURNING INDICE").arg(latin(t.table), latin(t.columns), values)
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING INDICE").arg(latin(t.table), latin(t.columns), values);
        return returnedInteger(att, tra, sql, passed ? std::vector<Value>{*passed} : std::vector<Value>{});
    };

    Transaction tra(att);
    // A high number is passed first. Had it been kept, or had it moved the numbering on, the
    // comparisons that follow could not tell given values from assigned ones.
    const std::int64_t passedHigh = insert(tra, std::int64_t(1000000));
    EXPECT_NE(passedHigh, 1000000);
    const std::int64_t passedNone = insert(tra, std::nullopt);
    EXPECT_GT(passedNone, passedHigh);
    const std::int64_t passedNull = insert(tra, Value{});
    EXPECT_GT(passedNull, passedNone);
    // Passing a number already in use must give neither a duplicate nor an error, only the next
    // number.
    const std::int64_t passedTaken = insert(tra, passedHigh); // a value already in use
    EXPECT_GT(passedTaken, passedNull);
    // The updates below run in transactions of their own, which can see these rows only once they
    // are committed.
    tra.commit();

    const QString update = QStringLiteral("UPDATE %1 SET INDICE = ? WHERE INDICE = ?").arg(latin(t.table));
    // Neither update is refused; the database quietly keeps the old number. The proof is the list
    // at the end, where 2000000 and NULL do not appear.
    runAlone(att, update, {std::int64_t(2000000), passedHigh});
    runAlone(att, update, {Value{}, passedNone});

    Transaction next(att);
    const std::int64_t afterCommit = insert(next, std::int64_t(0));
    EXPECT_GT(afterCommit, passedTaken);
    // Ordered by index, the rows must come out in the order of insertion, five in all. This checks
    // in one go that no number was changed, repeated or lost.
    EXPECT_EQ(integers(att, next, QStringLiteral("SELECT INDICE FROM %1 ORDER BY INDICE").arg(latin(t.table))),
              (std::vector<std::int64_t>{passedHigh, passedNone, passedNull, passedTaken, afterCommit}));
}

// The table name becomes part of the test's name. GoogleTest wants such names unique and made of
// letters, digits and underscores, so a table can be listed only once.
INSTANTIATE_TEST_SUITE_P(Tables, IncreasingIndex, ::testing::ValuesIn(kIndexedTables),
                         [](const auto &info) { return std::string(info.param.table); });

/* ------------------------------------------------------------------------ */
/* Keys given by the database                                               */
/* ------------------------------------------------------------------------ */

// A table whose key the database gives when the insert names none, with the
// other columns a row needs.
struct KeyedTable
{
    // When columns is left empty, the tests build statements that name no column besides the key.
    const char *table;
    const char *key;
    const char *columns = "";
    const char *values = "";
};

// AUXVENDAS is the one table here that needs another column filled; the rest accept a row made of
// defaults alone.
const KeyedTable kKeyedTables[] = {
    {"VENDAS", "SEQUENCIAL"},
    {"CAIXA", "OPERACAO"},
    {"RECEBIMENTOS", "MOVIMENTO"},
    {"CHEQUES", "MOVIMENTO"},
    {"VENDACARTAO", "MOVIMENTO"},
    {"PARCELADECOMPRA", "SEQUENCIAL"},
    {"ENTREGAS", "SEQUENCIAL"},
    {"REFORCO", "OPERACAO"},
    {"RETIRADAS", "OPERACAO"},
    {"NOTASENTRADASESAIDAS", "SEQUENCIAL"},
    {"ITENSENTRADASESAIDAS", "SEQUENCIAL"},
    {"AUXVENDAS", "SEQUENCIAL", "CAIXA", "1"},
};

void PrintTo(const KeyedTable &t, std::ostream *out)
{
    *out << t.table << '.' << t.key;
}

class DatabaseKey : public ::testing::TestWithParam<KeyedTable>
{
};

TEST_P(DatabaseKey, MissingOrZeroKeyIsDrawnIncreasingAndAGivenKeyIsKept)
{
    const KeyedTable &t = GetParam();
    const QString table = latin(t.table), key = latin(t.key), columns = latin(t.columns), values = latin(t.values);
    test::ShopDatabase db;
    Attachment att = db.connectAdmin();
    Transaction tra(att);

    // SQL has no insert with an empty column list, so a table without extra columns needs the
    // DEFAULT VALUES form. The numbered markers let both forms take their arguments in the same
    // order.
    auto insertWithoutKey = [&] {
        const QString sql = columns.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING %2").arg(table, key)
            : QStringLiteral("INSERT INTO %1 (%3) VALUES (%4) RETURNING %2").arg(table, key, columns, values);
        return returnedInteger(att, tra, sql);
    };
    // Returns the key as stored, which differs from the given one when that was NULL or zero.
    auto insertWithKey = [&](const Value &given) {
        const QString sql = columns.isEmpty()
            ? QStringLiteral("INSERT INTO %1 (%2) VALUES (?) RETURNING %2").arg(table, key)
            : QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, %4) RETURNING %2").arg(table, key, columns, values);
        return returnedInteger(att, tra, sql, {given});
    };

    // A key the database failed to give would come back as -1 and fail this check.
    const std::int64_t omitted = insertWithoutKey();
    EXPECT_GT(omitted, 0);
    const std::int64_t null = insertWithKey(Value{});
    EXPECT_GT(null, omitted);
    // Zero counts as no key, just like NULL: a new number is drawn and no row is stored under 0.
    const std::int64_t zero = insertWithKey(std::int64_t(0));
    EXPECT_GT(zero, null);
    // A key that is neither NULL nor zero is kept as it was given.
    EXPECT_EQ(insertWithKey(std::int64_t(1000000)), 1000000);
    const std::int64_t later = insertWithoutKey();
    EXPECT_GT(later, zero);
    tra.commit();

    Transaction check(att, TransactionOptions::reading());
    // The key drawn last sorts before 1000000, so storing a given key does not push the numbering
    // up to it. With keys drawn as 1, 2, 3 and 4, the list would be 1, 2, 3, 4, 1000000.
    EXPECT_EQ(integers(att, check, QStringLiteral("SELECT %2 FROM %1 ORDER BY %2").arg(table, key)),
              (std::vector<std::int64_t>{omitted, null, zero, later, 1000000}));
}

INSTANTIATE_TEST_SUITE_P(Tables, DatabaseKey, ::testing::ValuesIn(kKeyedTables),
                         [](const auto &info) { return std::string(info.param.table); });

/* ------------------------------------------------------------------------ */
/* Till sessions                                                            */
/* ------------------------------------------------------------------------ */

const QString kOpenSession = QStringLiteral(
    "INSERT INTO SESSAOCAIXA (TERMINAL, IDSESSAO, ABERTURA, TROCOINICIAL, OPERADOR) "
    "VALUES (?, ?, CURRENT_TIMESTAMP, 0, 1)");

// The parameters follow the order of kOpenSession, terminal first and then session number. That
// statement names no closing time, so the session it inserts is open.
std::vector<Value> session(int terminal, int id)
{
    return {std::int64_t(terminal), std::int64_t(id)};
}

// Reads in a transaction of its own, so it sees what is committed at the moment of the call. A
// session counts as open while its closing time is NULL, and the set makes the order of the rows
// irrelevant.
std::set<std::pair<std::int64_t, std::int64_t>> openSessions(Attachment &att)
{
    Transaction tra(att, TransactionOptions::reading());
    std::set<std::pair<std::int64_t, std::int64_t>> out;
    for (const Row &row : att.query(tra, QStringLiteral("SELECT TERMINAL, IDSESSAO FROM SESSAOCAIXA WHERE FECHAMENTO IS NULL")))
        out.emplace(*row.integer(QStringLiteral("TERMINAL")), *row.integer(QStringLiteral("IDSESSAO")));
    return out;
}

// Checks the message and not just that something failed, since a duplicate key or a missing right
// would raise an error as well.
void expectOpenSessionRefusal(const QString &error)
{
    EXPECT_TRUE(error.contains(QString::fromUtf8("Já existe uma sessão de caixa aberta neste terminal")))
        << error.toStdString();
}

class TillSessions : public ::testing::TestWithParam<DbMode>
{
protected:
    // The skip has to happen before the test body, which creates the database at once in the given
    // mode.
    void SetUp() override { DOLVERO_SKIP_WITHOUT_SERVER(GetParam()); }
};

TEST_P(TillSessions, ATerminalHasAtMostOneOpenSession)
{
    test::ShopDatabase db(GetParam());
    Attachment att = Attachment::connect(db.userParams());

    runAlone(att, kOpenSession, session(1, 1));
    expectOpenSessionRefusal(refusal([&] { runAlone(att, kOpenSession, session(1, 2)); }));

    // Another terminal, a change to the open session itself and a closed
    // session of the same terminal are all fine.
    EXPECT_NO_THROW(runAlone(att, kOpenSession, session(2, 1)));
    // The rule must not count the row being changed as a second open session, or an open till
    // could never be updated.
    EXPECT_NO_THROW(runAlone(att, QStringLiteral("UPDATE SESSAOCAIXA SET TROCOINICIAL = 50 WHERE TERMINAL = 1 AND IDSESSAO = 1")));
    // This session is closed from the start, so it may stand beside the open session 1. It is used
    // again below as one of the two closed sessions.
    EXPECT_NO_THROW(runAlone(att, QStringLiteral("INSERT INTO SESSAOCAIXA (TERMINAL, IDSESSAO, ABERTURA, FECHAMENTO) "
                                                 "VALUES (1, 3, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP)")));

    // Closing the session lets the terminal open a new one...
    runAlone(att, QStringLiteral("UPDATE SESSAOCAIXA SET FECHAMENTO = CURRENT_TIMESTAMP WHERE TERMINAL = 1 AND IDSESSAO = 1"));
    EXPECT_NO_THROW(runAlone(att, kOpenSession, session(1, 2)));
    // ...and a closed one cannot be reopened beside it.
    for (int closed : {1, 3}) {
        SCOPED_TRACE(closed);
        // Session 2 is open by now, so clearing the closing time of 1 or 3 would make two open
        // sessions. The rule therefore has to hold for updates as well as inserts.
        expectOpenSessionRefusal(refusal([&] {
            runAlone(att, QStringLiteral("UPDATE SESSAOCAIXA SET FECHAMENTO = NULL WHERE TERMINAL = 1 AND IDSESSAO = ?"),
                     {std::int64_t(closed)});
        }));
    }

    // Terminal 1 ends with session 2 and terminal 2 with its session 1: the refused attempts left
    // nothing behind.
    EXPECT_EQ(openSessions(att), (std::set<std::pair<std::int64_t, std::int64_t>>{{1, 2}, {2, 1}}));
}

TEST_P(TillSessions, TwoTransactionsOpeningOneTerminalAtOnceLeaveOneOpenSession)
{
    test::ShopDatabase db(GetParam());
    Attachment first = Attachment::connect(db.userParams());
    Attachment second = Attachment::connect(db.userParams());
    Attachment monitor = db.connectAdmin();
    // The connection's number is asked for now because the other thread will be using that
    // attachment later, blocked in its insert.
    const std::int64_t secondId = test::attachmentId(second);

    Transaction firstTra(first);
    first.execute(firstTra, kOpenSession, session(7, 1));

    // The second terminal program tries while the first has not committed:
    // the unique index makes it wait for the first's uncommitted row.
    std::optional<QString> secondError;
    // The async policy forces a real thread. A deferred call would start only when waited for, and
    // the insert would never be seen waiting. The thread writes secondError, which is read only
    // after get() has returned.
    auto other = std::async(std::launch::async, [&] {
        try {
            Transaction tra(second);
            second.execute(tra, kOpenSession, session(7, 2));
            tra.commit();
        } catch (const FbError &e) {
            secondError = e.text();
        }
    });
    // A wait of zero seconds only asks whether the thread has ended, without blocking.
    const auto finished = [&] { return other.wait_for(std::chrono::seconds(0)) == std::future_status::ready; };
    // The monitor connection looks for the second insert still running. The finished check is
    // passed along so that the watch can also learn that the insert has already ended.
    EXPECT_TRUE(test::awaitStatementRunning(monitor, secondId, QStringLiteral("INSERT INTO SESSAOCAIXA"), finished))
        << "the second insert was never seen waiting";
    EXPECT_FALSE(finished()) << "the second insert finished while the first session was not committed";
    std::optional<QString> firstError;
    try {
        // This commit releases the second insert, which then finds the terminal taken. An error
        // here is caught and kept, because the test allows either side to lose as long as one of
        // them does.
        firstTra.commit();
    } catch (const FbError &e) {
        firstError = e.text();
    }
    ASSERT_EQ(other.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    // The thread catches only FbError; get() brings any other exception back into the test.
    other.get();

    // The two flags must differ, so exactly one side failed. Both committing and both failing are
    // equally wrong.
    EXPECT_NE(firstError.has_value(), secondError.has_value())
        << "first: " << firstError.value_or(QStringLiteral("committed")).toStdString()
        << "; second: " << secondError.value_or(QStringLiteral("committed")).toStdString();
    const auto open = openSessions(first);
    EXPECT_EQ(open.size(), 1u);
    // The expected session depends on the winner: number 2 if the first transaction failed,
    // otherwise number 1.
    EXPECT_EQ(open.count({7, firstError ? 2 : 1}), 1u);
}

INSTANTIATE_TEST_SUITE_P(Modes, TillSessions, ::testing::Values(DbMode::Embedded, DbMode::Server),
                         [](const auto &info) { return test::modeName(info.param); });

/* ------------------------------------------------------------------------ */
/* Catalogue references                                                     */
/* ------------------------------------------------------------------------ */

TEST(CatalogueReferences, ARowAProductUsesCannotBeDeleted)
{
    // The insert takes the code as its only parameter, and the constraint is the name expected in
    // the refusal.
    struct Referenced
    {
        const char *table;
        const char *insert;
        const char *constraint;
    };
    const Referenced referenced[] = {
        {"SECAO", "INSERT INTO SECAO (CODIGO, SECAO) VALUES (?, 'GENERICOS')", "FK_PRODUTOS_SECAO"},
        {"LABORATORIOS", "INSERT INTO LABORATORIOS (CODIGO, NOME) VALUES (?, 'LAB')", "FK_PRODUTOS_LABORATORIO"},
        {"MATERIAPRIMA", "INSERT INTO MATERIAPRIMA (CODIGO, MATERIAPRIMA) VALUES (?, 'BASE')", "FK_PRODUTOS_MATERIAPRIMA"},
    };
    test::ShopDatabase db;
    Attachment att = db.connectAdmin();
    {
        Transaction tra(att);
        // Each table gets codes 1 and 2, but the product uses only code 1. Code 2 is there to be
        // deleted without trouble.
        for (const Referenced &r : referenced)
            for (std::int64_t code : {1, 2})
                att.execute(tra, latin(r.insert), {code});
        att.execute(tra, QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, SECAO, LABORATORIO, MATERIAPRIMA) "
                                        "VALUES ('P1', 'UM', 1, 1, 1)"));
        tra.commit();
    }

    for (const Referenced &r : referenced) {
        SCOPED_TRACE(r.table);
        const QString remove = QStringLiteral("DELETE FROM %1 WHERE CODIGO = ?").arg(latin(r.table));
        const QString error = refusal([&] { runAlone(att, remove, {std::int64_t(1)}); });
        // The constraint's own name is looked for because the product refers to three tables, and
        // the refusal must come from the link to the table in turn.
        EXPECT_TRUE(error.contains(QStringLiteral("FOREIGN KEY")) && error.contains(latin(r.constraint)))
            << error.toStdString();
        // The unused row goes, so the refusal above is due to the product and not to a ban on
        // deleting.
        EXPECT_NO_THROW(runAlone(att, remove, {std::int64_t(2)})); // not in use
    }
}

TEST(CatalogueReferences, AuxiliaryCodeBelongsToOneProduct)
{
    test::ShopDatabase db;
    Attachment att = db.connectAdmin();
    const QString insert = QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, CODIGOAUXILIAR) VALUES (?, 'X', ?)");
    runAlone(att, insert, {QStringLiteral("P1"), QStringLiteral("7891234")});
    // Products without an auxiliary code are many.
    EXPECT_NO_THROW(runAlone(att, insert, {QStringLiteral("P2"), Value{}}));
    EXPECT_NO_THROW(runAlone(att, insert, {QStringLiteral("P3"), Value{}}));

    // The code is taken by two routes, a new product and a change to P2, which had none. Both must
    // be refused, since the rule belongs to the column and not to one kind of statement.
    for (const QString &error :
         {refusal([&] { runAlone(att, insert, {QStringLiteral("P4"), QStringLiteral("7891234")}); }),
          refusal([&] {
              runAlone(att, QStringLiteral("UPDATE PRODUTOS SET CODIGOAUXILIAR = '7891234' WHERE CODIGO = 'P2'"));
          })})
        EXPECT_TRUE(error.contains(QStringLiteral("UNIQUE"))) << error.toStdString();
}

/* ------------------------------------------------------------------------ */
/* Generators                                                               */
/* ------------------------------------------------------------------------ */

const char *const kProgramGenerators[] = {
    "GEN_KSAUT_ID", "GEN_PADRAO_ID", "GEN_SECAO_ID", "GEN_SUBSECAO_ID", "GEN_FUNCIONARIOS_ID",
    "GEN_CONVENIOS_ID", "GEN_FORMASPAGAMENTO_ID", "GEN_FORNECEDORES_ID", "GEN_ECF_ID", "GEN_CARTOES_ID",
    "GEN_ENTREGADORES_ID", "GEN_SETORESENTREGA_ID", "GEN_CLASSEPRECOS_ID", "GEN_PESAUTOR_ID",
    "GEN_MATERIAPRIMA_ID", "GEN_CONFIGURACAONOTASFISCAIS_ID", "GEN_CLIENTES_ID",
    "GEN_LANCAMENTOSFINANCEIROS_ID", "GEN_CONTAS_ID", "GEN_DESPESAS_ID", "GEN_CONFIGCARTACOBRANCA_ID",
    "GEN_CONFIGURACAOEMAIL_ID", "GEN_AUXDADOSNOTA_ID", "GEN_AUXCADASTRANOTA_ID", "GEN_LABORATORIOS",
    "GEN_PRODUTOS", "GEN_SESSAOCAIXA_ID", "GEN_CODIGOVENDA", "GEN_NUMEROCOO", "GEN_AUXVENDAS_SEQUENCIAL",
    "GEN_PREVENDA_ID", "GEN_SOLICITACAOFARMACIAPOPULAR",
};

TEST(Generators, EveryGeneratorTheProgramsDrawExistsAndTheApplicationUserMayDrawIt)
{
    test::ShopDatabase db;
    {
        Attachment admin = db.connectAdmin();
        Transaction tra(admin, TransactionOptions::reading());
        std::set<QString> existing;
        // System tables can give names padded with blanks, which would match nothing in the set,
        // hence the TRIM.
        for (const Row &row : admin.query(tra, QStringLiteral("SELECT TRIM(RDB$GENERATOR_NAME) AS NAME FROM RDB$GENERATORS")))
            existing.insert(row.string(QStringLiteral("NAME")));
        for (const char *name : kProgramGenerators)
            EXPECT_TRUE(existing.count(latin(name))) << name << " is missing";
    }

    // The administrator's list proves that the generators exist but says nothing of rights, so
    // each one is now drawn with the application user's connection.
    Attachment att = Attachment::connect(db.userParams());
    Transaction tra(att);
    for (const char *name : kProgramGenerators) {
        try {
            // A generator's name cannot be sent as a parameter, so it is put into the text, from
            // the fixed list above. A step of 1 really draws a number, which needs the right to
            // use the generator, and the first draw must give at least 1.
            const auto rows = att.query(tra, QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(latin(name)));
            EXPECT_GE(toInteger(rows.at(0).at(0)).value_or(0), 1) << name;
        } catch (const FbError &e) {
            // The failure is recorded and the loop goes on, so one run names every generator that
            // cannot be drawn.
            ADD_FAILURE() << name << ": " << e.text().toStdString();
        }
    }
}

} // namespace
