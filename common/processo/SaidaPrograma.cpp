/*
 * Runs a child process to its end in one blocking call and returns its merged output. Each failure
 * it detects leaves as an ErroExecucao.
 */
#include "common/processo/SaidaPrograma.h"

#include <QFileInfo>
#include <QProcess>

#include <csignal>

namespace dolvero {

QByteArray executaCapturandoSaida(const QString &programa, const QStringList &argumentos, const QString &pasta,
                                  std::chrono::milliseconds limite)
{
    QProcess processo;
    processo.setProgram(programa);
    processo.setArguments(argumentos);
    processo.setWorkingDirectory(pasta);
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.setInputChannelMode(QProcess::ForwardedInputChannel);
    processo.setChildProcessModifier([] {
        // The signal mask survives exec(): without this the child would not
        // end on SIGTERM or SIGINT.
        sigset_t nenhum;
        sigemptyset(&nenhum);
        pthread_sigmask(SIG_SETMASK, &nenhum, nullptr);
    });
    processo.start();
    if (!processo.waitForStarted())
        throw ErroExecucao(QStringLiteral("Could not execute command line!"));
    if (!processo.waitForFinished(int(limite.count()))) {
        processo.kill();
        // Waits with no limit until the killed child is gone, since QProcess must not be destroyed
        // while its process runs.
        processo.waitForFinished(-1);
        // Rounds up to whole seconds: a limit of 1500 ms gives (1500 + 999) / 1000 = 2, and 200 ms
        // gives 1 instead of 0.
        throw ErroExecucao(QStringLiteral("O programa %1 não terminou em %2 segundos e foi encerrado.")
                               .arg(QFileInfo(programa).fileName())
                               .arg((limite.count() + 999) / 1000));
    }
    return processo.readAll();
}

} // namespace dolvero
