/*
 * Builds file names, folders and administrator parameters for test databases, either in a local
 * temporary folder or on a server described by environment variables. Nothing here creates a
 * database or opens a connection. A name from uniqueDatabaseName can go to adminParams, which puts
 * the folder of the mode in front of it.
 */
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QUuid>

namespace dolvero::test {

std::string modeName(DbMode mode)
{
    return mode == DbMode::Embedded ? "Embedded" : "Server";
}

bool serverAvailable()
{
    return !qEnvironmentVariableIsEmpty("DOLVERO_TEST_SERVER")
        && !qEnvironmentVariableIsEmpty("DOLVERO_TEST_SYSDBA_PASSWORD");
}

namespace {
QString embeddedFolder()
{
    // Static, so the embedded databases of one process share this folder, which lasts until the
    // process exits.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/dolvero-db-XXXXXX"));
    return dir.path();
}
} // namespace

fb::ConnectParams adminParams(DbMode mode, const QString &fileName)
{
    fb::ConnectParams p;
    p.user = QStringLiteral("SYSDBA");
    if (mode == DbMode::Embedded) {
        p.path = embeddedFolder() + QLatin1Char('/') + fileName;
    } else {
        p.server = qEnvironmentVariable("DOLVERO_TEST_SERVER");
        p.password = qEnvironmentVariable("DOLVERO_TEST_SYSDBA_PASSWORD");
        const QString dir = qEnvironmentVariable("DOLVERO_TEST_SERVER_DIR", QStringLiteral("/tmp"));
        p.path = dir + QLatin1Char('/') + fileName;
    }
    return p;
}

ScratchDir::ScratchDir() : m_dir(QDir::tempPath() + QStringLiteral("/dolvero-test-XXXXXX")) {}

QString ScratchDir::path(const QString &name) const
{
    return name.isEmpty() ? m_dir.path() : m_dir.path() + QLatin1Char('/') + name;
}

QString uniqueDatabaseName(const QString &prefix)
{
    // Prefix "sale" gives "sale-", 12 hex digits and ".fdb".
    return prefix + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".fdb");
}

} // namespace dolvero::test
