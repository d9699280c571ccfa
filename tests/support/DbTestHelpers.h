#pragma once

#include "common/fb/Attachment.h"

#include <QString>

#include <functional>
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

} // namespace dolvero::test
