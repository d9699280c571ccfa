/*
 * Turns a client status vector into an FbError and classifies it. One walk over the vector
 * collects the error codes and the text of a PSQL exception; the client library then supplies the
 * formatted message, the SQLSTATE and the SQL code. The classifying methods look only at the
 * stored codes, so an error built from a text alone matches none of them, while one with several
 * codes may match more than one.
 */
#include "common/fb/FbError.h"
#include "common/fb/Master.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <algorithm>

namespace dolvero::fb {

// The base class is initialised first, so it copies the text before the move into m_text empties
// it.
FbError::FbError(QString text, std::vector<std::intptr_t> codes, int sqlCode, QString sqlState,
                 QString exceptionMessage)
    : std::runtime_error(text.toStdString())
    , m_text(std::move(text))
    , m_codes(std::move(codes))
    , m_sqlCode(sqlCode)
    , m_sqlState(std::move(sqlState))
    , m_exceptionMessage(std::move(exceptionMessage))
{
}

FbError FbError::fromStatus(Firebird::IStatus *status)
{
    const ISC_STATUS *vector = status->getErrors();

    // An exception raised by PSQL comes as isc_except with its number, then
    // isc_random with the exception's name and isc_random with its text,
    // then the place it was raised (isc_stack_trace).
    std::vector<std::intptr_t> codes;
    QString exceptionMessage;
    // -1 until isc_except is seen, then 0, 1 for the name and 2 for the text.
    int textsAfterExcept = -1; // counting the isc_random entries after isc_except
    // Each pass reads a kind and must then skip exactly its arguments: two for isc_arg_cstring,
    // one for the others. A wrong step would take an argument for a kind and could run past
    // isc_arg_end.
    for (const ISC_STATUS *p = vector; *p != isc_arg_end;) {
        const ISC_STATUS kind = *p++;
        switch (kind) {
        case isc_arg_gds: {
            const ISC_STATUS code = *p++;
            codes.push_back(code);
            if (code == isc_except && textsAfterExcept < 0)
                textsAfterExcept = 0;
            else if (code == isc_random && textsAfterExcept >= 0 && textsAfterExcept < 2)
                ++textsAfterExcept;
            else if (textsAfterExcept >= 0 && textsAfterExcept < 2)
                textsAfterExcept = 2; // not the shape above: no text of its own
            break;
        }
        case isc_arg_string:
            // The string follows its isc_random code, so at count 2 it is the exception's text; at
            // count 1 it was the name. The isNull test keeps the first text found.
            if (textsAfterExcept == 2 && exceptionMessage.isNull() && codes.back() == isc_random)
                exceptionMessage = QString::fromLatin1(reinterpret_cast<const char *>(*p)).trimmed();
            ++p;
            break;
        case isc_arg_cstring:
            p += 2; // length, pointer
            break;
        default: // number, interpreted, sql_state, warning...
            ++p;
            break;
        }
    }

    char buffer[4096];
    master().util()->formatStatus(buffer, sizeof buffer, status);
    QString text = QString::fromLatin1(buffer).trimmed();

    char state[FB_SQLSTATE_SIZE] = {};
    fb_sqlstate(state, vector);
    const int sqlCode = isc_sqlcode(vector);
    return FbError(text, std::move(codes), sqlCode, QString::fromLatin1(state), exceptionMessage);
}

bool FbError::hasCode(std::intptr_t code) const
{
    return std::find(m_codes.begin(), m_codes.end(), code) != m_codes.end();
}

bool FbError::isLoginFailure() const
{
    return hasCode(isc_login) || hasCode(isc_login_same_as_role_name);
}

bool FbError::isNetworkFailure() const
{
    return hasCode(isc_network_error) || hasCode(isc_net_connect_err) || hasCode(isc_net_read_err)
        || hasCode(isc_net_write_err) || hasCode(isc_lost_db_connection) || hasCode(isc_conn_lost)
        || hasCode(isc_net_lookup_err) || hasCode(isc_connect_reject);
}

bool FbError::isConnectionLost() const
{
    // Codes for a connection that was never made, such as isc_net_connect_err, count only in
    // isNetworkFailure(). isc_att_shutdown counts only here, as the server can close an attachment
    // while the network works.
    return hasCode(isc_network_error) || hasCode(isc_net_read_err) || hasCode(isc_net_write_err)
        || hasCode(isc_lost_db_connection) || hasCode(isc_conn_lost) || hasCode(isc_att_shutdown);
}

bool FbError::isLockConflict() const
{
    return hasCode(isc_lock_conflict) || hasCode(isc_deadlock) || hasCode(isc_update_conflict)
        || hasCode(isc_lock_timeout);
}

bool FbError::isUpdateConflict() const
{
    // A vector with both isc_deadlock and isc_lock_timeout is therefore a lock conflict but not an
    // update conflict.
    return (hasCode(isc_update_conflict) || hasCode(isc_deadlock)) && !hasCode(isc_lock_timeout);
}

bool FbError::isRowGoneUnderWrite() const
{
    return hasCode(isc_no_cur_rec);
}

bool FbError::isDatabaseUnavailable() const
{
    return hasCode(isc_io_error) || hasCode(isc_bad_db_format) || hasCode(isc_shutdown)
        || hasCode(isc_unavailable);
}

} // namespace dolvero::fb
