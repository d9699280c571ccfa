/*
 * Turns a port name into a device or file path and writes bytes to it through a POSIX descriptor.
 * The constructor opens, write may be called many times, and close ends the output; after that
 * write throws, while a second close does nothing. These methods share m_fd, where -1 means
 * closed, and their failures go through fail.
 */
#include "common/impressora/RawPort.h"

#include "common/impressora/PrintingError.h"

#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace dolvero {

QString RawPort::deviceFor(QStringView portName)
{
    static const QRegularExpression pattern(QStringLiteral("^(LPT|COM)([1-9][0-9]{0,2}):?$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(portName.trimmed().toString());
    if (!match.hasMatch())
        return QString();
    // Port names count from 1 and devices from 0, so "COM3:" gives /dev/ttyS2. The pattern has
    // already refused "LPT0" and numbers of more than three digits.
    const int index = match.capturedView(2).toInt() - 1;
    const bool parallel = match.capturedView(1).compare(u"LPT", Qt::CaseInsensitive) == 0;
    return (parallel ? QStringLiteral("/dev/lp") : QStringLiteral("/dev/ttyS")) + QString::number(index);
}

QString RawPort::pathFor(const QString &portName)
{
    const QString device = deviceFor(portName);
    return device.isEmpty() ? portName : device;
}

RawPort::RawPort(const QString &portName)
    : m_portName(portName)
    , m_path(pathFor(portName))
{
    const QByteArray path = QFile::encodeName(m_path);
    if (deviceFor(portName).isEmpty()) {
        m_fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } else {
        // A device is never created; opening without waiting keeps a serial line without
        // carrier from blocking, and writes block again once it is open.
        m_fd = ::open(path.constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (m_fd >= 0) {
            const int flags = ::fcntl(m_fd, F_GETFL);
            if (flags < 0 || ::fcntl(m_fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
                // errno is saved before close can change it. The descriptor is closed here because
                // a constructor that throws gets no destructor call.
                const int error = errno;
                ::close(m_fd);
                m_fd = -1;
                fail(QStringLiteral("abrir a"), error);
            }
        }
    }
    if (m_fd < 0) {
        const int error = errno;
        fail(QStringLiteral("abrir a"), error);
    }
}

RawPort::~RawPort()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void RawPort::write(QByteArrayView bytes)
{
    if (m_fd < 0)
        fail(QStringLiteral("escrever na"), EBADF);
    const char *data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(m_fd, data, static_cast<size_t>(left));
        if (written < 0) {
            const int error = errno;
            // A signal that came before any byte was taken is no failure; the same bytes are tried
            // again.
            if (error == EINTR)
                continue;
            fail(QStringLiteral("escrever na"), error);
        }
        // The system may take only part: of 100 bytes with 60 taken, the next turn offers the last
        // 40.
        data += written;
        left -= written;
    }
}

void RawPort::close()
{
    if (m_fd < 0)
        return;
    const int fd = m_fd;
    // Cleared before the result is checked, so that neither a later close() nor the destructor
    // closes a number that may by then belong to another file.
    m_fd = -1;
    if (::close(fd) != 0) {
        const int error = errno;
        fail(QStringLiteral("fechar a"), error);
    }
}

bool RawPort::isReady() const
{
    if (m_fd < 0 || !::isatty(m_fd))
        return true;
    int lines = 0;
    if (::ioctl(m_fd, TIOCMGET, &lines) != 0)
        return true;
    return (lines & TIOCM_CTS) != 0;
}

void RawPort::fail(const QString &action, int error) const
{
    // The four texts are filled in one pass, so a "%1" inside a port name or path is printed as it
    // stands.
    throw PrintingError(QStringLiteral("Não foi possível %1 porta de impressão \"%2\" (%3): %4")
                            .arg(action, m_portName, m_path, QString::fromLocal8Bit(std::strerror(error))));
}

} // namespace dolvero
