/*
 * Shortens what the database tests repeat: single statements and queries in transactions of their
 * own, readable values, and watching another connection through the server's monitoring tables.
 * The watching functions build on queryAlone, whose new transaction on each call gives them fresh
 * figures. commitWhenWaiting joins them on a second thread to make two writers collide in a known
 * order.
 */
#include "tests/support/DbTestHelpers.h"

#include "common/fb/FbError.h"
#include "common/fb/Transaction.h"

#include <gtest/gtest.h>

#include <thread>

namespace dolvero::test {

QString latin(const char *text)
{
    return QString::fromLatin1(text);
}

QString refusal(const std::function<void()> &statement)
{
    try {
        statement();
    } catch (const fb::FbError &e) {
        // Only a database error counts as a refusal; an exception of another type goes on to the
        // caller.
        return e.text();
    }
    // Marks the test as failed without stopping it, so the caller goes on with an empty text.
    ADD_FAILURE() << "the statement was accepted";
    return {};
}

void runAlone(fb::Attachment &att, const QString &sql, const std::vector<fb::Value> &params)
{
    fb::Transaction tra(att);
    att.execute(tra, sql, params);
    tra.commit();
}

std::vector<fb::Row> queryAlone(fb::Attachment &att, const QString &sql, const std::vector<fb::Value> &params)
{
    fb::Transaction tra(att, fb::TransactionOptions::reading());
    std::vector<fb::Row> rows = att.query(tra, sql, params);
    tra.commit();
    return rows;
}

std::string decimalText(const std::optional<fb::Numeric> &n)
{
    if (!n)
        return "NULL";
    const bool negative = n->value < 0;
    std::string digits = std::to_string(negative ? -n->value : n->value);
    if (n->scale > 0) {
        // Pads with zeros until one digit stands before the point: -5 at scale 2 gives "5", then
        // "005", then "0.05", and the sign is put back last as "-0.05".
        if (int(digits.size()) <= n->scale)
            digits.insert(0, std::size_t(n->scale + 1 - int(digits.size())), '0');
        digits.insert(digits.size() - std::size_t(n->scale), 1, '.');
    }
    return (negative ? "-" : "") + digits;
}

std::int64_t countOf(fb::Attachment &att, const QString &sql, const std::vector<fb::Value> &params)
{
    const auto rows = queryAlone(att, sql, params);
    // The query must return a row, as front() has no meaning on an empty result. A NULL gives -1,
    // which no count can be.
    return fb::toInteger(rows.front().at(0)).value_or(-1);
}

std::int64_t attachmentId(fb::Attachment &att)
{
    const auto rows = queryAlone(att, QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
    return fb::toInteger(rows.front().at(0)).value_or(0);
}

bool statementRunning(fb::Attachment &monitor, std::int64_t attachmentId, const QString &sqlPart)
{
    // A new transaction: the monitoring tables keep the snapshot of the first read of a transaction.
    const auto rows = queryAlone(monitor, QStringLiteral(
        "SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID = ? AND MON$STATE = 1 "
        "AND MON$SQL_TEXT CONTAINING ?"), {attachmentId, sqlPart});
    return fb::toInteger(rows.front().at(0)).value_or(0) > 0;
}

bool awaitStatementRunning(fb::Attachment &monitor, std::int64_t attachmentId, const QString &sqlPart,
                           const std::function<bool()> &finished, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // `finished` is asked before each look, so a statement that ended early, by error or success,
    // does not cost the whole timeout.
    while (std::chrono::steady_clock::now() < deadline && !finished()) {
        if (statementRunning(monitor, attachmentId, sqlPart))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

bool waitingForRow(fb::Attachment &monitor, std::int64_t attachmentId)
{
    const auto rows = queryAlone(monitor, QStringLiteral(
        "SELECT COUNT(*) FROM MON$TRANSACTIONS T JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = T.MON$STAT_ID "
        "WHERE T.MON$ATTACHMENT_ID = ? AND R.MON$RECORD_WAITS > 0"), {attachmentId});
    return fb::toInteger(rows.front().at(0)).value_or(0) > 0;
}

namespace {

// Whether the UPDATE is refused to a transaction that does not wait: another holds the row.
bool rowTaken(fb::Attachment &prober, const QString &probeSql, const std::vector<fb::Value> &params)
{
    fb::Transaction probe(prober, fb::TransactionOptions{false, false, 0});
    try {
        prober.execute(probe, probeSql, params);
    } catch (const fb::FbError &) {
        // Any database error is read as the row being held, so a mistake in `probeSql` itself
        // would also look like a held row.
        return true;
    }
    // The probe's own change must not stay: the rollback undoes it and frees the row for the
    // writer under test.
    probe.rollback();
    return false;
}

} // namespace

std::future<bool> commitWhenWaiting(fb::Attachment &monitor, std::int64_t waiterId, fb::Transaction &held,
                                    const QString &probeSql, std::vector<fb::Value> params,
                                    std::chrono::milliseconds timeout)
{
    // launch::async starts the thread at once; a deferred task would run only when the test asked
    // for the result, with the writer still blocked. The future's destructor waits for the thread,
    // which uses `held` and `monitor` by reference.
    return std::async(std::launch::async, [&monitor, waiterId, &held, probeSql, params = std::move(params), timeout] {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        bool seen = false;
        while (!seen && std::chrono::steady_clock::now() < deadline) {
            // The probe runs only once the writer is seen waiting. Earlier, it could itself take
            // for a moment the row that the writer is about to lock, and disturb the order under
            // test.
            seen = waitingForRow(monitor, waiterId) && (probeSql.isEmpty() || rowTaken(monitor, probeSql, params));
            if (!seen)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        held.commit();
        return seen;
    });
}

} // namespace dolvero::test
