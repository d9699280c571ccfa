/*
 * Runs small shell scripts through executaCapturandoSaida and checks what comes back: the
 * arguments as the child saw them, both output streams, the working folder, the signal mask, and
 * the error for a program that cannot start or runs past its limit. Each test writes its script
 * into a temporary folder of its own, which is also the folder the child runs in.
 */
#include "common/processo/SaidaPrograma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <signal.h>

namespace dolvero {
namespace {

// A shell script in the folder, executable.
QString scriptDeTeste(const QTemporaryDir &pasta, const QString &nome, const QByteArray &corpo)
{
    const QString caminho = pasta.filePath(nome);
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write("#!/bin/sh\n" + corpo);
    // Closed before it is run: the bytes must have left the buffer, and Linux does not execute a
    // file that is open for writing.
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return caminho;
}

TEST(SaidaPrograma, ArgumentsGoOneByOneWithoutAShellAndBothOutputsAreKept)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString script = scriptDeTeste(pasta, QStringLiteral("eco.sh"),
                                         "for a in \"$@\"; do echo \"[$a]\"; done\npwd\necho erro >&2\n");
    const QByteArray saida = executaCapturandoSaida(
        script, {QStringLiteral("--solicitacao"), QStringLiteral("123.456.789-09"), QStringLiteral("a b"),
                 QStringLiteral("$HOME;touch x")},
        pasta.path(), std::chrono::seconds(60));
    EXPECT_EQ(saida, "[--solicitacao]\n[123.456.789-09]\n[a b]\n[$HOME;touch x]\n"
                         + QDir(pasta.path()).canonicalPath().toLocal8Bit() + "\nerro\n");
    // Had a shell read the last argument, its touch command would have made this file in the
    // working folder.
    EXPECT_FALSE(QFileInfo::exists(pasta.filePath(QStringLiteral("x"))));
}

TEST(SaidaPrograma, AProgramThatCannotStartIsReported)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    try {
        executaCapturandoSaida(pasta.filePath(QStringLiteral("gbasmsb.exe")), {}, pasta.path(),
                               std::chrono::seconds(60));
        ADD_FAILURE() << "started";
    } catch (const ErroExecucao &e) {
        EXPECT_STREQ(e.what(), "Could not execute command line!");
    }
}

TEST(SaidaPrograma, TheChildStartsWithNoSignalBlocked)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    sigset_t termina, antes;
    sigemptyset(&termina);
    sigaddset(&termina, SIGTERM);
    sigaddset(&termina, SIGINT);
    // A child inherits the mask of the thread that starts it, so without a reset these two signals
    // would show as bits in SigBlk. The old mask is put back before the check.
    pthread_sigmask(SIG_BLOCK, &termina, &antes);
    const QString script = scriptDeTeste(pasta, QStringLiteral("mascara.sh"), "grep SigBlk /proc/$$/status\n");
    const QByteArray saida = executaCapturandoSaida(script, {}, pasta.path(), std::chrono::seconds(60));
    pthread_sigmask(SIG_SETMASK, &antes, nullptr);
    EXPECT_EQ(saida.simplified(), QByteArray("SigBlk: 0000000000000000"));
}

TEST(SaidaPrograma, AProgramThatNeverEndsIsEndedAtTheLimit)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString pid = pasta.filePath(QStringLiteral("pid"));
    const QString script = scriptDeTeste(pasta, QStringLiteral("parado.sh"),
                                         "echo $$ > \"$1\"\nexec sleep 1000\n");
    // The limit is long beside the start of a shell, so the script has
    // written its number when it is ended; the check holds either way.
    EXPECT_THROW(executaCapturandoSaida(script, {pid}, pasta.path(), std::chrono::seconds(2)), ErroExecucao);
    QFile f(pid);
    // Without the file the script was ended before it wrote its number, and there is nothing to
    // check.
    if (f.open(QIODevice::ReadOnly)) {
        const pid_t filho = pid_t(f.readAll().trimmed().toLongLong());
        // Process number 0 would make kill address the test's own process group and succeed.
        ASSERT_GT(filho, 0);
        // Ended and reaped: no such process is left.
        EXPECT_NE(::kill(filho, 0), 0);
    }
}

} // namespace
} // namespace dolvero
