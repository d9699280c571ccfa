/*
 * Launches a Python server process and learns its port from the first line it prints, and guards
 * fixed ports between processes with a file lock.
 */
#include "tests/support/ServidorPython.h"

#include <QDeadlineTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <stdexcept>

namespace dolvero::test {

int iniciaServidorPython(QProcess &processo, const QString &script, const QStringList &argumentos)
{
    processo.setStandardErrorFile(QProcess::nullDevice());
    processo.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + argumentos);
    const QDeadlineTimer prazo(20000);
    while (!processo.canReadLine() && processo.state() != QProcess::NotRunning && !prazo.hasExpired())
        processo.waitForReadyRead(100);
    // A process that exited or stayed silent leaves no line here, and the empty text converts to
    // 0.
    return processo.readLine().trimmed().toInt();
}

TravaPorta::TravaPorta(int porta)
{
    if (porta == 0)
        return;
    const QByteArray caminho = "/tmp/dolvero-porta-" + QByteArray::number(porta) + ".lock";
    arquivo_ = ::open(caminho.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (arquivo_ < 0 || ::flock(arquivo_, LOCK_EX) != 0) {
        // The destructor does not run when the constructor throws, so the descriptor is closed
        // here.
        if (arquivo_ >= 0)
            ::close(arquivo_);
        throw std::runtime_error("could not lock " + caminho.toStdString());
    }
}

TravaPorta::~TravaPorta()
{
    if (arquivo_ >= 0)
        ::close(arquivo_);
}

} // namespace dolvero::test
