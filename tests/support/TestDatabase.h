#pragma once

#include "common/fb/Attachment.h"

#include <QString>
#include <QTemporaryDir>

#include <string>

namespace dolvero::test {

// Where a test database lives: the embedded engine (a file of this process)
// or the Firebird server that the test command starts on 127.0.0.1.
enum class DbMode { Embedded, Server };

std::string modeName(DbMode mode);

// True when the environment names a server and its SYSDBA password.
bool serverAvailable();

// Administrator's connection parameters for a new database file named
// `name` in a folder of the mode (a temporary folder, or the folder the
// server's user can write).
fb::ConnectParams adminParams(DbMode mode, const QString &fileName);

// A fresh temporary folder for test files, removed with the object.
class ScratchDir
{
public:
    ScratchDir();
    QString path(const QString &name = {}) const;

private:
    QTemporaryDir m_dir;
};

// Makes a unique database file name for one test.
QString uniqueDatabaseName(const QString &prefix);

} // namespace dolvero::test

// Skips a server-mode test when no server was started for the suite.
#define DOLVERO_SKIP_WITHOUT_SERVER(mode)                                                         \
    do {                                                                                          \
        if ((mode) == ::dolvero::test::DbMode::Server && !::dolvero::test::serverAvailable())     \
            GTEST_SKIP() << "no Firebird server for this run (DOLVERO_TEST_SERVER not set)";      \
    } while (0)
