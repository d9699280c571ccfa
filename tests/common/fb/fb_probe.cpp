// A second process for the tests: opens an embedded database while the test
// holds it open too, inserts a row and prints the number of rows of T.
#include "common/fb/Attachment.h"
#include "common/fb/FbError.h"
#include "common/fb/Transaction.h"

#include <cstdio>

int main(int argc, char **argv)
{
    using namespace dolvero::fb;
    if (argc != 2)
        return 2;
    try {
        ConnectParams p;
        p.path = QString::fromLocal8Bit(argv[1]);
        Attachment att = Attachment::connect(p);
        Transaction tra(att);
        att.execute(tra, QStringLiteral("INSERT INTO T (ID) VALUES (2)"));
        const auto rows = att.query(tra, QStringLiteral("SELECT COUNT(*) FROM T"));
        tra.commit();
        std::printf("%lld\n", static_cast<long long>(toInteger(rows.front().at(0)).value_or(-1)));
        return 0;
    } catch (const FbError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
