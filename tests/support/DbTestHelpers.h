#pragma once

#include "common/fb/Attachment.h"

#include <QString>

#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

namespace dolvero::test {

// A text written in the source as Latin-1 (names of tables, products...).
QString latin(const char *text);

// The text of the error a statement is refused with; fails the test when the
// statement is accepted.
QString refusal(const std::function<void()> &statement);

// Runs one statement in a transaction of its own and commits it, as the
// programs do for a single change.
void runAlone(fb::Attachment &att, const QString &sql, const std::vector<fb::Value> &params = {});

// The rows of a query read in a read-only transaction of its own.
std::vector<fb::Row> queryAlone(fb::Attachment &att, const QString &sql, const std::vector<fb::Value> &params = {});

// A decimal as "7.500": the digits of its own scale, so that a value of the
// wrong scale reads differently; "NULL" for none.
std::string decimalText(const std::optional<fb::Numeric> &n);

// The integer a query of one row and one column returns (a count), read in
// a read-only transaction of its own.
std::int64_t countOf(fb::Attachment &att, const QString &sql, const std::vector<fb::Value> &params = {});

// The attachment's number on the database (CURRENT_CONNECTION, MON$ATTACHMENT_ID).
std::int64_t attachmentId(fb::Attachment &att);

// True when the attachment has a statement running whose text contains
// `sqlPart` (compared as CONTAINING does). `monitor` reads the monitoring
// tables, each time in a new snapshot; it must be the administrator's to see
// other users' attachments. A statement that cannot finish, such as one held
// by a lock, is waiting once it is seen running.
bool statementRunning(fb::Attachment &monitor, std::int64_t attachmentId, const QString &sqlPart);

// Asks statementRunning until it is true, `finished` says the caller of the
// statement is done, or the time is up; returns whether it was seen running.
bool awaitStatementRunning(fb::Attachment &monitor, std::int64_t attachmentId, const QString &sqlPart,
                           const std::function<bool()> &finished,
                           std::chrono::milliseconds timeout = std::chrono::seconds(8));

// True when a transaction of the attachment has waited for a row that
// another transaction holds: the server counts the wait in the
// transaction's statistics (MON$RECORD_WAITS) as it begins, so a writer
// seen so is waiting, or has waited, for the row. `monitor` reads the
// monitoring tables, each time in a new snapshot, as statementRunning does.
bool waitingForRow(fb::Attachment &monitor, std::int64_t attachmentId);

// Another writer, on the attachment `waiterId`, waits for a row that `held`
// holds: commits `held` once that writer is seen waiting (waitingForRow), so
// that it loses its try to the commit, never before it reaches the row.
// With a `probeSql` (an UPDATE of one row, run by `monitor` in a transaction
// that does not wait, is refused), the writer must also hold that row by
// then: one it takes before it waits. Runs on a thread of its own; gives
// whether the writer was seen so before the time ran out (`held` is
// committed all the same, so that the writer goes on). The test stops the
// thread through the future before `held` or `monitor` go.
std::future<bool> commitWhenWaiting(fb::Attachment &monitor, std::int64_t waiterId, fb::Transaction &held,
                                    const QString &probeSql = {}, std::vector<fb::Value> params = {},
                                    std::chrono::milliseconds timeout = std::chrono::seconds(20));


} // namespace dolvero::test
