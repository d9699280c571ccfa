#include "tests/support/ServerUserLock.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <string>
#include <system_error>

namespace dolvero::test {

namespace {

// The one open file of the process and its holders. The descriptor stays
// open: closing it would drop the lock.
struct ProcessLock
{
    std::mutex mutex;
    int fd = -1;
    int shared = 0;
    int exclusive = 0;
};

ProcessLock &processLock()
{
    static ProcessLock lock;
    return lock;
}

// LOCK_SH or LOCK_EX on a descriptor that holds the other one converts it.
void lockFile(int fd, int operation)
{
    while (::flock(fd, operation) != 0) {
        if (errno != EINTR)
            throw std::system_error(errno, std::generic_category(),
                                    "flock " + ServerUserLock::filePath().toStdString());
    }
}

} // namespace

QString ServerUserLock::filePath()
{
    // The folder of the server's test databases (see adminParams).
    return qEnvironmentVariable("DOLVERO_TEST_SERVER_DIR", QStringLiteral("/tmp")) + QStringLiteral("/.usuario.lock");
}

ServerUserLock::ServerUserLock(Mode mode) : m_mode(mode)
{
    ProcessLock &lock = processLock();
    std::lock_guard<std::mutex> guard(lock.mutex);
    if (lock.fd < 0) {
        const QByteArray path = QFile::encodeName(filePath());
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            throw std::system_error(errno, std::generic_category(), "open " + path.toStdString());
        // Test runs of other users share the server too; only the owner may change the mode.
        ::fchmod(fd, 0666);
        lock.fd = fd;
    }
    if (mode == Mode::Exclusive) {
        if (lock.exclusive == 0)
            lockFile(lock.fd, LOCK_EX);
        ++lock.exclusive;
    } else {
        if (lock.exclusive == 0 && lock.shared == 0)
            lockFile(lock.fd, LOCK_SH);
        ++lock.shared;
    }
}

ServerUserLock::~ServerUserLock()
{
    ProcessLock &lock = processLock();
    std::lock_guard<std::mutex> guard(lock.mutex);
    int operation = 0;
    if (m_mode == Mode::Exclusive) {
        if (--lock.exclusive == 0)
            operation = lock.shared > 0 ? LOCK_SH : LOCK_UN;
    } else {
        if (--lock.shared == 0 && lock.exclusive == 0)
            operation = LOCK_UN;
    }
    if (operation != 0) {
        while (::flock(lock.fd, operation) != 0 && errno == EINTR) {
        }
    }
}

} // namespace dolvero::test
