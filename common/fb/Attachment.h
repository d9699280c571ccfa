#pragma once

#include "common/fb/Value.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace Firebird { class IAttachment; }

namespace dolvero::fb {

class Transaction;
class Statement;

// Where and as whom to connect. An empty server selects the embedded engine:
// the path is opened by this process, with no server to start.
struct ConnectParams
{
    QString server;   // "host" or "host/port"; empty for the embedded engine
    QString path;     // database file
    QString user = QStringLiteral("SYSDBA");
    QString password;
    QString role;
    QString charset = QStringLiteral("ISO8859_1");
    // The longest wait, in seconds, for the server's network connection when
    // connecting to it; 0: the client's own (its ConnectionTimeout).
    int connectTimeoutSeconds = 0;

    bool isEmbedded() const { return server.trimmed().isEmpty(); }
    // "path" for the embedded engine, "host:path" or "host/port:path" otherwise.
    QString connectionString() const;
};

// One connection to a database. Several transactions may be open on it at
// once. Moves, does not copy; detaches when destroyed.
class Attachment
{
public:
    Attachment() = default;
    ~Attachment();
    Attachment(Attachment &&other) noexcept;
    Attachment &operator=(Attachment &&other) noexcept;
    Attachment(const Attachment &) = delete;
    Attachment &operator=(const Attachment &) = delete;

    static Attachment connect(const ConnectParams &params);
    // Makes a new database file: dialect 3, the params' character set as the
    // default one, the given page size.
    static Attachment create(const ConnectParams &params, int pageSize = 8192);

    bool isConnected() const { return m_att != nullptr; }
    // Tells connections apart: every connect or create gets a new number, so
    // whoever prepared a statement can see that the connection was replaced.
    // 0 for no connection.
    std::uint64_t serial() const { return m_att ? m_serial : 0; }
    // Detaches. When the database refuses (the link is lost, a transaction is
    // still open) the connection is let go all the same and the error raised.
    void disconnect();
    // Detaches and deletes the database file.
    void dropDatabase();
    // Asks the database whether the connection still works; raises FbError
    // when it does not (the server gone, the link lost).
    void ping();
    const ConnectParams &params() const { return m_params; }

    // Runs a statement without parameters or results (DDL, SET ...).
    void executeImmediate(Transaction &tra, const QString &sql);
    // Prepares a statement; ":NAME" placeholders become parameters by name.
    Statement prepare(Transaction &tra, const QString &sql);
    // Prepares, binds the values in order, executes; returns the output row
    // of EXECUTE PROCEDURE / RETURNING, if any.
    std::optional<Row> execute(Transaction &tra, const QString &sql, const std::vector<Value> &params = {});
    // Prepares, binds, and fetches every row of a query.
    std::vector<Row> query(Transaction &tra, const QString &sql, const std::vector<Value> &params = {});
    // The next value of a generator (increment as given), in its own statement.
    std::int64_t generatorValue(Transaction &tra, const QString &generator, std::int64_t increment = 1);

    Firebird::IAttachment *handle() const { return m_att; }

private:
    friend class Transaction;
    // The open connection; throws FbError when there is none.
    Firebird::IAttachment *live() const;

    Attachment(Firebird::IAttachment *att, ConnectParams params);
    Firebird::IAttachment *m_att = nullptr;
    std::uint64_t m_serial = 0;
    ConnectParams m_params;
};

} // namespace dolvero::fb
