#pragma once

#include <QString>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace Firebird { class IStatus; }

namespace dolvero::fb {

// A failure reported by the database client or server. Carries the server's
// own message text and the error codes of the status vector, so callers can
// tell a missing user from a missing server or a lock conflict.
class FbError : public std::runtime_error
{
public:
    FbError(QString text, std::vector<std::intptr_t> codes = {}, int sqlCode = 0, QString sqlState = {},
            QString exceptionMessage = {});

    // Builds the error from a client status vector.
    static FbError fromStatus(Firebird::IStatus *status);

    // The whole status as the client formats it, one line a status entry:
    //     exception 3
    //     -E_ESTOQUE
    //     -O inventário inicial já foi confirmado!!!
    //     -At procedure 'PROC_CONFIRMAESTOQUEINICIAL' line: 35, col: 13
    const QString &text() const { return m_text; }
    // The text of an exception a procedure or trigger raised (EXCEPTION
    // E_ESTOQUE '...'), the third line above; empty for any other failure.
    const QString &exceptionMessage() const { return m_exceptionMessage; }
    // The database's message as the operator reads it: the exception's own
    // text for an exception a procedure or trigger raised, the whole status
    // otherwise.
    const QString &operatorText() const { return m_exceptionMessage.isEmpty() ? m_text : m_exceptionMessage; }
    const std::vector<std::intptr_t> &codes() const { return m_codes; }
    int sqlCode() const { return m_sqlCode; }
    const QString &sqlState() const { return m_sqlState; }

    bool hasCode(std::intptr_t code) const;
    // Wrong user name or password, or no such user in the security database.
    bool isLoginFailure() const;
    // The server could not be reached (no route, refused, lost connection).
    bool isNetworkFailure() const;
    // The connection the failure came on is broken: the link to the server
    // was lost (the network cut, the server's process gone) or the server
    // closed it. Nothing more can be done on it; a new one may be made.
    bool isConnectionLost() const;
    // A row lock held by another transaction outlasted the wait.
    bool isLockConflict() const;
    // A write met a row another transaction had changed (an update conflict
    // or a deadlock). The codes are the same whether that transaction has
    // committed meanwhile, so that a new transaction would not meet it, or
    // still holds the row after the lock wait ran out (the server's own
    // time-out code counts as the latter).
    bool isUpdateConflict() const;
    // A write found no version left of a row it had read ("no current record
    // for fetch operation"): under concurrent writers to the row, the
    // versions a read-committed write was on may be changed and cleaned up
    // by the others' commits before it takes the row. The row is not held;
    // a new transaction reads what they committed.
    bool isRowGoneUnderWrite() const;
    // The database file could not be opened (missing, no permission).
    bool isDatabaseUnavailable() const;

private:
    QString m_text;
    std::vector<std::intptr_t> m_codes;
    int m_sqlCode = 0;
    QString m_sqlState;
    QString m_exceptionMessage;
};

} // namespace dolvero::fb
