// The engine configuration folder: private to the user, refused when it is
// not ours, and cheap to reuse at the next start.
#include "common/fb/Master.h"
#include "tests/support/TestDatabase.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace dolvero;

namespace {

// Asks lstat and not stat, so a symbolic link reports its own owner and mode and not those of its
// target. A path that cannot be looked up gives back the zeroed struct.
struct stat statOf(const QString &path)
{
    struct stat st{};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

// The mask drops the file type and keeps the permission bits with setuid, setgid and sticky: a
// directory whose st_mode is 040700 gives 0700.
unsigned modeOf(const QString &path) { return statOf(path).st_mode & 07777; }

// An ASSERT in a helper returns from the helper only; the calling test is marked failed but goes
// on.
void makeFolder(const QString &path, mode_t mode)
{
    ASSERT_EQ(::mkdir(QFile::encodeName(path).constData(), 0700), 0) << path.toStdString();
    // The umask cuts the mode given to mkdir but not the one given to chmod: with a umask of 022,
    // mkdir alone would turn 0777 into 0755.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// A file that cannot be opened and an empty one both give an empty array, so two missing files
// compare equal.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Rewrites the file in place: the inode stays while contents and modification time change. The
// data is flushed when f closes on return.
void overwrite(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(data), data.size());
}

// The installed Firebird the folder's links point at.
QString systemRoot(const QString &folder)
{
    // Takes the target of the plugins link and drops its last part, so /opt/firebird/plugins gives
    // /opt/firebird. It works only after prepareEngineFolder has made the link.
    return QFileInfo(QFileInfo(folder + QStringLiteral("/plugins")).symLinkTarget()).path();
}

uid_t nobody()
{
    const passwd *pw = ::getpwnam("nobody");
    // chown takes a plain number, so the tests also run where no such account exists.
    return pw ? pw->pw_uid : 65534;
}

} // namespace

TEST(EngineFolder, OpenFolderOfThisUserIsMadePrivateAndFilled)
{
    test::ScratchDir scratch;
    const QString root = scratch.path(QStringLiteral("engine"));
    // Both folders start open to everyone, so the 0700 expected below can only come from
    // prepareEngineFolder.
    makeFolder(root, 0777);
    makeFolder(root + QStringLiteral("/intl"), 0777);

    ASSERT_TRUE(fb::prepareEngineFolder(root));
    EXPECT_EQ(modeOf(root), 0700u);
    EXPECT_EQ(modeOf(root + QStringLiteral("/intl")), 0700u);
    EXPECT_TRUE(contents(root + QStringLiteral("/firebird.conf")).contains("ServerMode = SuperClassic"));

    const QString system = systemRoot(root);
    ASSERT_FALSE(system.isEmpty());
    for (const QString &name : {QStringLiteral("/intl/libfbintl.so"), QStringLiteral("/intl/fbintl.conf")}) {
        const QFileInfo copy(root + name);
        const QFileInfo source(system + name);
        // A link would pass the comparison of contents as well, so being a real copy is checked on
        // its own.
        EXPECT_FALSE(copy.isSymLink()) << name.toStdString();
        EXPECT_EQ(contents(copy.filePath()), contents(source.filePath())) << name.toStdString();
        // The copy carries the source's time, which lets the next start skip it.
        EXPECT_EQ(copy.lastModified(), source.lastModified()) << name.toStdString();
    }
}

TEST(EngineFolder, NextStartKeepsTheCopiesAndMendsChangedOnes)
{
    test::ScratchDir scratch;
    const QString root = scratch.path(QStringLiteral("engine"));
    ASSERT_TRUE(fb::prepareEngineFolder(root));
    EXPECT_EQ(modeOf(root), 0700u);
    const QString module = root + QStringLiteral("/intl/libfbintl.so");
    const QString conf = root + QStringLiteral("/firebird.conf");
    const QString charsets = root + QStringLiteral("/intl/fbintl.conf");
    const QByteArray moduleBytes = contents(module);
    const QByteArray confBytes = contents(conf);
    const QByteArray charsetBytes = contents(charsets);
    // contents() gives an empty array on failure, and the comparisons below would then hold for
    // nothing. The byte flip further down also needs at least one byte.
    ASSERT_GT(moduleBytes.size(), 0);

    // Nothing changed: the same files stay (a rewrite would be a new file).
    const ino_t moduleInode = statOf(module).st_ino;
    const ino_t confInode = statOf(conf).st_ino;
    ASSERT_TRUE(fb::prepareEngineFolder(root));
    // Equal contents would not tell a kept file from one written again; the inode does.
    EXPECT_EQ(statOf(module).st_ino, moduleInode);
    EXPECT_EQ(statOf(conf).st_ino, confInode);

    // Same size, other contents and time; a shorter file; a changed conf.
    QByteArray damaged = moduleBytes;
    // Inverting every bit of the middle byte always changes it and leaves the size alone, so a
    // check of the size by itself would miss this damage.
    damaged[damaged.size() / 2] = static_cast<char>(~damaged[damaged.size() / 2]);
    overwrite(module, damaged);
    overwrite(charsets, charsetBytes.left(charsetBytes.size() / 2));
    overwrite(conf, "ServerMode = Super\n");
    ASSERT_TRUE(fb::prepareEngineFolder(root));
    EXPECT_EQ(contents(module), moduleBytes);
    EXPECT_EQ(contents(charsets), charsetBytes);
    EXPECT_EQ(contents(conf), confBytes);
    // The mended copy must carry the source's time again, or the next start would find it changed
    // once more.
    EXPECT_EQ(QFileInfo(module).lastModified(), QFileInfo(systemRoot(root) + QStringLiteral("/intl/libfbintl.so")).lastModified());
    // No temporary file is left behind.
    EXPECT_EQ(QDir(root + QStringLiteral("/intl")).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList({QStringLiteral("fbintl.conf"), QStringLiteral("libfbintl.so")}));
    // NoSymLinks leaves out the links to the installed Firebird, so firebird.conf is the one
    // regular file expected here.
    EXPECT_EQ(QDir(root).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks),
              QStringList({QStringLiteral("firebird.conf")}));
}

TEST(EngineFolder, LinkIsRefused)
{
    test::ScratchDir scratch;
    const QString elsewhere = scratch.path(QStringLiteral("elsewhere"));
    // The target is private and belongs to this user, so the link itself is the only ground for
    // refusal.
    makeFolder(elsewhere, 0700);
    const QString root = scratch.path(QStringLiteral("engine"));
    ASSERT_TRUE(QFile::link(elsewhere, root));

    EXPECT_FALSE(fb::prepareEngineFolder(root));
    // Hidden and System bring in dot files and broken links too, so empty means that nothing at
    // all was written through the link.
    EXPECT_TRUE(QDir(elsewhere).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
}

TEST(EngineFolder, FolderOfAnotherUserIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a folder to another user needs root";
    test::ScratchDir scratch;
    const QString root = scratch.path(QStringLiteral("engine"));
    makeFolder(root, 0777);
    // A group of -1 leaves the group as it is; only the owner changes.
    ASSERT_EQ(::chown(QFile::encodeName(root).constData(), nobody(), static_cast<gid_t>(-1)), 0);

    EXPECT_FALSE(fb::prepareEngineFolder(root));
    // Root may chmod anyone's folder, so the untouched 0777 shows that the owner is checked before
    // the mode is changed.
    EXPECT_EQ(modeOf(root), 0777u);
    EXPECT_TRUE(QDir(root).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));

    // Our folder, but its intl folder is someone else's.
    const QString mine = scratch.path(QStringLiteral("mine"));
    makeFolder(mine, 0700);
    makeFolder(mine + QStringLiteral("/intl"), 0777);
    ASSERT_EQ(::chown(QFile::encodeName(mine + QStringLiteral("/intl")).constData(), nobody(), static_cast<gid_t>(-1)), 0);
    EXPECT_FALSE(fb::prepareEngineFolder(mine));
    EXPECT_FALSE(QFileInfo::exists(mine + QStringLiteral("/intl/libfbintl.so")));
    // The outer folder is ours and could be written, yet the refusal over intl leaves no
    // configuration in it either.
    EXPECT_FALSE(QFileInfo::exists(mine + QStringLiteral("/firebird.conf")));
}

TEST(EngineFolder, FileLeftByAnotherUserIsReplaced)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    test::ScratchDir scratch;
    const QString root = scratch.path(QStringLiteral("engine"));
    ASSERT_TRUE(fb::prepareEngineFolder(root));
    // Same contents and time as the good copy, but someone else's file: it
    // could be changed behind our back, so it is not kept.
    const QString module = root + QStringLiteral("/intl/libfbintl.so");
    const QString conf = root + QStringLiteral("/firebird.conf");
    // chown touches neither the contents nor the modification time, so the owner is the only thing
    // that sets these files apart from good copies.
    for (const QString &path : {module, conf})
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), nobody(), static_cast<gid_t>(-1)), 0);

    ASSERT_TRUE(fb::prepareEngineFolder(root));
    EXPECT_EQ(statOf(module).st_uid, ::getuid());
    EXPECT_EQ(statOf(conf).st_uid, ::getuid());
}
