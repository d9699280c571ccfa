/*
 * Runs socat as a child process that links two pseudo-terminals under a given directory, so that a
 * test can play the part of a serial scanner. Construction only launches the process: pronto() has
 * to succeed before either path is opened. After that envia() writes to one end while the code
 * under test reads the other.
 */
#pragma once

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

namespace dolvero::test {

inline constexpr int PrazoMs = 10000;

// Two pseudo-terminals joined by socat: what is written to the scanner's end
// arrives at the reader's end, as from a serial bar-code reader.
class ParDeTerminais
{
public:
    explicit ParDeTerminais(const QString &pasta)
        : leitor(pasta + QStringLiteral("/leitor"))
        , scanner(pasta + QStringLiteral("/scanner"))
    {
        socat_.setStandardOutputFile(QProcess::nullDevice());
        socat_.setStandardErrorFile(QProcess::nullDevice());
        socat_.start(QStringLiteral("socat"), {QStringLiteral("-d"), QStringLiteral("-d"),
                                                QStringLiteral("pty,raw,echo=0,link=") + leitor,
                                                QStringLiteral("pty,raw,echo=0,link=") + scanner});
    }

    ~ParDeTerminais()
    {
        // A plain request to stop comes first; the kill follows only if socat outlasts PrazoMs.
        socat_.terminate();
        if (!socat_.waitForFinished(PrazoMs))
            socat_.kill();
        socat_.waitForFinished(PrazoMs);
    }

    bool pronto()
    {
        // A started process is not enough, since socat creates the two links a little later.
        return socat_.waitForStarted(PrazoMs) && QTest::qWaitFor([&] {
                   return QFileInfo::exists(leitor) && QFileInfo::exists(scanner);
               }, PrazoMs);
    }

    // Bytes sent by the reader.
    bool envia(const QByteArray &bytes) const
    {
        const int fd = ::open(QFile::encodeName(scanner).constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            return false;
        // A short write counts as a failure too.
        const bool escrito = ::write(fd, bytes.constData(), std::size_t(bytes.size())) == bytes.size();
        ::close(fd);
        return escrito;
    }

    const QString leitor;
    const QString scanner;

private:
    QProcess socat_;
};

} // namespace dolvero::test
