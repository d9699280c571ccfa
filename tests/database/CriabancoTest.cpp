// The command line of criabanco: what it refuses before touching any file,
// and the plain call the setup script makes.
#include "common/scripts/DatabaseCreator.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/CaminhosTeste.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

using namespace dolvero;

namespace {

// exitCode stays -1 with both texts empty unless the program ran to a normal end, so a run that
// hangs, crashes or never starts matches none of the codes 0, 1 and 2 the tests expect.
struct Outcome
{
    int exitCode = -1;
    QString out;
    QString err;
};

Outcome criabanco(const QString &workingDir, const QStringList &args)
{
    QProcess p;
    p.setWorkingDirectory(workingDir);
    p.start(test::caminhoBinario(DOLVERO_CRIABANCO), args);
    Outcome r;
    // waitForFinished is also false when the program could not start; the limit is 120000 ms, two
    // minutes, since a full run builds a whole database.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// Hidden and system entries are listed too, so a stray file of either kind also fails the
// comparison with an empty list.
QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

} // namespace

TEST(Criabanco, UnknownOptionIsRefusedWithTheUsage)
{
    test::ScratchDir dir;
    // The wrong option comes alone, before a file name and after one: in the third case a.fdb has
    // already been read when --servidr turns up, and still must not be created.
    for (const QStringList &args : {QStringList{QStringLiteral("--help")},
                                    QStringList{QStringLiteral("--senha"), QStringLiteral("x"), QStringLiteral("a.fdb")},
                                    QStringList{QStringLiteral("a.fdb"), QStringLiteral("--servidr"), QStringLiteral("h")}}) {
        const Outcome r = criabanco(dir.path(), args);
        EXPECT_EQ(r.exitCode, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("uso: criabanco"))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("[--scripts PASTA]"))) << r.err.toStdString();
    }
    EXPECT_EQ(filesIn(dir.path()), QStringList());
}

TEST(Criabanco, SecondFileOrMissingValueIsRefused)
{
    test::ScratchDir dir;
    // Three ways to break the argument count: a second file name, an option at the end without its
    // value, and such an option with no file at all.
    for (const QStringList &args : {QStringList{QStringLiteral("a.fdb"), QStringLiteral("b.fdb")},
                                    QStringList{QStringLiteral("a.fdb"), QStringLiteral("--scripts")},
                                    QStringList{QStringLiteral("--senha-admin")}}) {
        const Outcome r = criabanco(dir.path(), args);
        EXPECT_EQ(r.exitCode, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("uso: criabanco"))) << r.err.toStdString();
    }
    EXPECT_EQ(filesIn(dir.path()), QStringList());
}

TEST(Criabanco, MakesTheDatabaseNamedOnTheCommandLine)
{
    test::ScratchDir dir;
    const QString file = dir.path(QStringLiteral("DOLVERO.FDB"));
    const Outcome r = criabanco(dir.path(), {file});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QFileInfo(file).isFile());
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("Banco de dados criado em ") + file)) << r.out.toStdString();

    // An existing file is never overwritten.
    const Outcome again = criabanco(dir.path(), {QStringLiteral("--scripts"), defaultScriptsFolder(), file});
    // Code 1 is a run that failed, apart from the 2 of a refused command line.
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("já existe"))) << again.err.toStdString();
}
