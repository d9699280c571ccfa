#pragma once

#include "common/fb/Value.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace Firebird {
class IAttachment;
class IStatement;
class IResultSet;
class IMessageMetadata;
class ITransaction;
} // namespace Firebird

namespace dolvero::fb {

class Transaction;

// A column of a query as the server describes it: where it comes from (the
// table and the table's column; both empty for an expression) and the kind of
// value it holds.
struct ColumnInfo
{
    enum class Kind { Text, Integer, Numeric, Float, Date, Time, Timestamp, Boolean, Blob, Other };

    QString relation;
    QString field;
    Kind kind = Kind::Other;
    int decimals = 0;    // of a Numeric
    unsigned length = 0; // bytes of a Text

    // A zero or empty value of the column's kind (NULL for Other).
    Value sample() const;
};

// A prepared statement. Values are bound by position or by the ":NAME" of
// the statement text; they stay bound between executions until changed or
// cleared. Text is converted to and from ISO8859_1; a character that code
// page cannot hold is refused.
class Statement
{
    struct Impl;

public:
    // An open result set of the statement, read a row at a time. It stays
    // open until it is closed, moved over or destroyed, or runs out of rows;
    // it must not outlive its statement or its transaction, and the
    // statement opens one at a time.
    class Cursor
    {
    public:
        Cursor() = default;
        ~Cursor();
        Cursor(Cursor &&other) noexcept;
        Cursor &operator=(Cursor &&other) noexcept;
        Cursor(const Cursor &) = delete;
        Cursor &operator=(const Cursor &) = delete;

        bool isOpen() const { return m_rs != nullptr; }
        // The next row; nothing (and the cursor closed) after the last.
        std::optional<Row> fetch();
        void close() noexcept;

    private:
        friend class Statement;
        Cursor(Statement::Impl *stmt, Firebird::ITransaction *tra, Firebird::IResultSet *rs)
            : m_stmt(stmt), m_tra(tra), m_rs(rs) {}
        Statement::Impl *m_stmt = nullptr;
        Firebird::ITransaction *m_tra = nullptr;
        Firebird::IResultSet *m_rs = nullptr;
    };

    Statement();
    ~Statement();
    Statement(Statement &&) noexcept;
    Statement &operator=(Statement &&) noexcept;

    static Statement prepare(Firebird::IAttachment *att, Transaction &tra, const QString &sql);

    bool isPrepared() const;
    int parameterCount() const;
    const std::vector<QString> &parameterNames() const;
    std::vector<QString> columnNames() const;
    // The names of the columns as every row of the statement shares them
    // (null when not prepared).
    std::shared_ptr<const Columns> columnIndex() const;
    std::vector<ColumnInfo> columns() const;
    // A query (SELECT, SELECT ... FOR UPDATE, a selectable procedure or
    // block), as the server classified the statement when preparing it.
    bool isQuery() const;

    void set(int index, Value value);
    void set(const QString &name, Value value); // every place the name stands in
    void setNull(int index) { set(index, Value{}); }
    void bind(const std::vector<Value> &values);
    void clearParameters();

    // Runs the statement; returns the output row of EXECUTE PROCEDURE or
    // of a RETURNING clause, and nothing for other statements.
    std::optional<Row> execute(Transaction &tra);
    // The first row of a query, or nothing.
    std::optional<Row> fetchOne(Transaction &tra);
    std::vector<Row> fetchAll(Transaction &tra);
    // Opens the query, with the values bound now, for reading a row at a time.
    Cursor openCursor(Transaction &tra);
    // Rows inserted, updated or deleted by the last execution.
    std::uint64_t affectedRows() const;

private:
    std::unique_ptr<Impl> d;
};

} // namespace dolvero::fb
