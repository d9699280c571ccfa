#include "tests/support/DbTestHelpers.h"

#include "common/fb/FbError.h"
#include "common/fb/Transaction.h"

#include <gtest/gtest.h>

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

} // namespace dolvero::test
