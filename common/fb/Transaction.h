#pragma once

namespace Firebird { class ITransaction; }

namespace dolvero::fb {

class Attachment;

// The transactions of the programs are read-committed, but for a reading
// that must see the database as it was at one moment from its first
// statement to its last (snapshot: a file made of many queries). Writers
// wait for a lock held by another transaction for a few seconds before the
// conflict is reported, instead of failing at once.
struct TransactionOptions
{
    bool readOnly = false;
    bool wait = true;
    int lockTimeoutSeconds = 10;
    bool snapshot = false;

    static TransactionOptions readWrite() { return {}; }
    static TransactionOptions reading() { return {true, true, 10}; }
    // Read only, every statement seeing what was committed when it began.
    static TransactionOptions snapshotReading() { return {true, true, 10, true}; }
};

// A transaction on one attachment. Rolled back when destroyed while active.
class Transaction
{
public:
    Transaction() = default;
    Transaction(Attachment &att, TransactionOptions options = {});
    ~Transaction();
    Transaction(Transaction &&other) noexcept;
    Transaction &operator=(Transaction &&other) noexcept;
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void start(Attachment &att, TransactionOptions options = {});
    bool isActive() const { return m_tra != nullptr; }
    void commit();
    // When the database refuses (the connection is gone) the transaction is
    // let go all the same and the error raised.
    void rollback();
    // Commits the work and keeps the transaction (and its cursors) going.
    void commitRetaining();

    Firebird::ITransaction *handle() const { return m_tra; }

private:
    Firebird::ITransaction *m_tra = nullptr;
};

} // namespace dolvero::fb
