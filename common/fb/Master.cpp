#include "common/fb/Master.h"

#include <firebird/Interface.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <unistd.h>

#ifndef DOLVERO_FIREBIRD_ROOT
#define DOLVERO_FIREBIRD_ROOT "/usr/lib/x86_64-linux-gnu/firebird/3.0"
#endif

namespace dolvero::fb {

namespace {

QString g_embeddedRoot;
bool g_prepared = false;

// Writes `data` to `path` unless it already holds exactly that, through a
// temporary file and a rename so that a process starting at the same time
// never reads half a file.
bool writeIfChanged(const QString &path, const QByteArray &data)
{
    QFile f(path);
    if (f.exists() && f.open(QIODevice::ReadOnly) && f.readAll() == data)
        return true;
    f.close();
    const QString tmp = path + QStringLiteral(".tmp%1").arg(::getpid());
    QFile out(tmp);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(data) != data.size()) {
        QFile::remove(tmp);
        return false;
    }
    out.close();
    return ::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(path).constData()) == 0;
}

bool copyIfChanged(const QString &from, const QString &to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    return writeIfChanged(to, in.readAll());
}

bool writeConf(const QString &path)
{
    const QByteArray conf =
        "# Written by the shop programs: several processes of this computer\n"
        "# share the embedded database.\n"
        "ServerMode = SuperClassic\n";
    return writeIfChanged(path, conf);
}

} // namespace

QString prepareEmbeddedEngine()
{
    if (g_prepared)
        return g_embeddedRoot;
    g_prepared = true;

    // An explicit FIREBIRD root from the environment wins.
    if (!qEnvironmentVariableIsEmpty("FIREBIRD"))
        return g_embeddedRoot = qEnvironmentVariable("FIREBIRD");

    const QString systemRoot = QStringLiteral(DOLVERO_FIREBIRD_ROOT);
    const QString root = QDir::tempPath() + QStringLiteral("/dolvero-firebird-%1").arg(::getuid());
    if (!QDir().mkpath(root))
        return {};
    // The character-set module is refused when it is reached through a link
    // out of the root, so the intl folder is a copy.
    if (!QDir().mkpath(root + QStringLiteral("/intl"))
        || !copyIfChanged(systemRoot + QStringLiteral("/intl/libfbintl.so"), root + QStringLiteral("/intl/libfbintl.so"))
        || !copyIfChanged(systemRoot + QStringLiteral("/intl/fbintl.conf"), root + QStringLiteral("/intl/fbintl.conf")))
        return {};
    for (const char *entry : {"plugins", "plugins.conf", "firebird.msg", "UDF", "lib", "databases.conf"}) {
        const QString target = systemRoot + QLatin1Char('/') + QLatin1String(entry);
        const QString link = root + QLatin1Char('/') + QLatin1String(entry);
        if (!QFileInfo::exists(target))
            continue;
        if (QFileInfo(link).symLinkTarget() == target)
            continue;
        QFile::remove(link);
        if (!QFile::link(target, link) && QFileInfo(link).symLinkTarget() != target)
            return {};
    }
    if (!writeConf(root + QStringLiteral("/firebird.conf")))
        return {};
    ::setenv("FIREBIRD", QFile::encodeName(root).constData(), 1);
    g_embeddedRoot = root;
    return root;
}

Master::Master()
{
    prepareEmbeddedEngine();
    m_master = Firebird::fb_get_master_interface();
    m_util = m_master->getUtilInterface();
    m_dispatcher = m_master->getDispatcher();
}

Master &master()
{
    static Master instance;
    return instance;
}

} // namespace dolvero::fb
