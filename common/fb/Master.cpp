#include "common/fb/Master.h"

#include <firebird/Interface.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef DOLVERO_FIREBIRD_ROOT
#define DOLVERO_FIREBIRD_ROOT "/usr/lib/x86_64-linux-gnu/firebird/3.0"
#endif

namespace dolvero::fb {

namespace {

QString g_embeddedRoot;
bool g_prepared = false;

// Creates `path` if it is missing and makes sure it is a directory of this
// user, reached without a link, that nobody else can use (mode 0700). A
// folder of another user is refused: the engine loads code from it.
bool makePrivateFolder(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    // Checked and changed through one descriptor, so that the folder cannot
    // be swapped between the check and the chmod.
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    const bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()
        && ((st.st_mode & 07777) == 0700 || ::fchmod(fd, 0700) == 0);
    ::close(fd);
    return ok;
}

// A plain file (not a link) of this user: one that may be kept as it is.
bool isOwnFile(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid();
}

// Writes `data` to `path` unless it already holds exactly that. QSaveFile
// writes a temporary file, flushes it and renames it over the old one, so a
// process starting at the same time never reads half a file.
bool writeIfChanged(const QString &path, const QByteArray &data)
{
    if (isOwnFile(path) && QFileInfo(path).size() == data.size()) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly) && f.readAll() == data)
            return true;
    }
    // QSaveFile would write through a link to its target.
    if (QFileInfo(path).isSymLink() && !QFile::remove(path))
        return false;
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(data) == data.size() && out.commit();
}

// Copies `from` to `to` and gives the copy the modification time of the
// source, so that a later start, seeing the same size and time, reads neither.
bool copyIfChanged(const QString &from, const QString &to)
{
    const QFileInfo source(from);
    const QFileInfo copy(to);
    const QDateTime modified = source.lastModified();
    if (!source.isFile())
        return false;
    if (isOwnFile(to) && copy.size() == source.size() && copy.lastModified() == modified)
        return true;
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    if (!writeIfChanged(to, in.readAll()))
        return false;
    // Without the time the copy is still right; the next start only compares contents again.
    QFile out(to);
    if (out.open(QIODevice::ReadWrite))
        out.setFileTime(modified, QFileDevice::FileModificationTime);
    return true;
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

bool prepareEngineFolder(const QString &root)
{
    const QString systemRoot = QStringLiteral(DOLVERO_FIREBIRD_ROOT);
    if (!makePrivateFolder(root))
        return false;
    // The character-set module is refused when it is reached through a link
    // out of the root, so the intl folder is a copy.
    if (!makePrivateFolder(root + QStringLiteral("/intl"))
        || !copyIfChanged(systemRoot + QStringLiteral("/intl/libfbintl.so"), root + QStringLiteral("/intl/libfbintl.so"))
        || !copyIfChanged(systemRoot + QStringLiteral("/intl/fbintl.conf"), root + QStringLiteral("/intl/fbintl.conf")))
        return false;
    for (const char *entry : {"plugins", "plugins.conf", "firebird.msg", "UDF", "lib", "databases.conf"}) {
        const QString target = systemRoot + QLatin1Char('/') + QLatin1String(entry);
        const QString link = root + QLatin1Char('/') + QLatin1String(entry);
        if (!QFileInfo::exists(target))
            continue;
        if (QFileInfo(link).symLinkTarget() == target)
            continue;
        QFile::remove(link);
        if (!QFile::link(target, link) && QFileInfo(link).symLinkTarget() != target)
            return false;
    }
    return writeConf(root + QStringLiteral("/firebird.conf"));
}

QString prepareEmbeddedEngine()
{
    if (g_prepared)
        return g_embeddedRoot;
    g_prepared = true;

    // An explicit FIREBIRD root from the environment wins.
    if (!qEnvironmentVariableIsEmpty("FIREBIRD"))
        return g_embeddedRoot = qEnvironmentVariable("FIREBIRD");

    const QString root = QDir::tempPath() + QStringLiteral("/dolvero-firebird-%1").arg(::getuid());
    if (!QDir().mkpath(QDir::tempPath()) || !prepareEngineFolder(root))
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
