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
        return e.text();
    }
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
        if (int(digits.size()) <= n->scale)
            digits.insert(0, std::size_t(n->scale + 1 - int(digits.size())), '0');
        digits.insert(digits.size() - std::size_t(n->scale), 1, '.');
    }
    return (negative ? "-" : "") + digits;
}

std::int64_t countOf(fb::Attachment &att, const QString &sql, const std::vector<fb::Value> &params)
{
    const auto rows = queryAlone(att, sql, params);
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
    while (std::chrono::steady_clock::now() < deadline && !finished()) {
        if (statementRunning(monitor, attachmentId, sqlPart))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

std::future<bool> commitWhenRowTaken(fb::Attachment &prober, const QString &probeSql, std::vector<fb::Value> params,
                                     fb::Transaction &held, std::chrono::milliseconds timeout)
{
    return std::async(std::launch::async, [&prober, probeSql, params = std::move(params), &held, timeout] {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        bool taken = false;
        while (!taken && std::chrono::steady_clock::now() < deadline) {
            fb::Transaction probe(prober, fb::TransactionOptions{false, false, 0});
            try {
                prober.execute(probe, probeSql, params);
                probe.rollback();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            } catch (const fb::FbError &) {
                taken = true;
            }
        }
        held.commit();
        return taken;
    });
}

std::future<bool> commitWhenStatementWaits(fb::Attachment &monitor, std::int64_t attachmentId, const QString &sqlPart,
                                           fb::Transaction &held, std::chrono::milliseconds timeout)
{
    return std::async(std::launch::async, [&monitor, attachmentId, sqlPart, &held, timeout] {
        const bool waiting = awaitStatementRunning(monitor, attachmentId, sqlPart, [] { return false; }, timeout);
        held.commit();
        return waiting;
    });
}

} // namespace dolvero::test
