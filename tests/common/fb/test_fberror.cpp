#include "common/fb/Attachment.h"
#include "common/fb/FbError.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace dolvero;
using namespace dolvero::fb;

// Callers tell a wrong user from a missing server and a missing file.
TEST(FbErrorKinds, MissingFileWrongPasswordAndNoServer)
{
    test::ScratchDir dir;
    ConnectParams missing;
    missing.path = dir.path(QStringLiteral("nada.fdb"));
    try {
        Attachment::connect(missing);
        FAIL();
    } catch (const FbError &e) {
        EXPECT_TRUE(e.isDatabaseUnavailable()) << e.text().toStdString();
        EXPECT_FALSE(e.isLoginFailure());
        EXPECT_FALSE(e.text().isEmpty());
    }

    ConnectParams noServer;
    noServer.server = QStringLiteral("127.0.0.1/1"); // nothing listens on port 1
    noServer.path = QStringLiteral("/tmp/x.fdb");
    noServer.password = QStringLiteral("x");
    try {
        Attachment::connect(noServer);
        FAIL();
    } catch (const FbError &e) {
        EXPECT_TRUE(e.isNetworkFailure()) << e.text().toStdString();
        EXPECT_FALSE(e.isLoginFailure());
    }
}

TEST(FbErrorKinds, WrongPasswordOnTheServerIsALoginFailure)
{
    if (!test::serverAvailable())
        GTEST_SKIP() << "no Firebird server for this run";
    ConnectParams p = test::adminParams(test::DbMode::Server, QStringLiteral("nada.fdb"));
    p.password = QStringLiteral("senha-errada");
    try {
        Attachment::connect(p);
        FAIL();
    } catch (const FbError &e) {
        EXPECT_TRUE(e.isLoginFailure()) << e.text().toStdString();
        EXPECT_FALSE(e.isNetworkFailure());
    }
}
