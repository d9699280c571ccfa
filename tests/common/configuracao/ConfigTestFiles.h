#pragma once

#include "tests/support/TestFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <sys/inotify.h>
#include <unistd.h>

namespace dolvero::test {

// Every entry of a folder, hidden ones included: a leftover temporary file shows up here.
inline QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Counts the times a file is opened, by anyone, from its construction on: each
// reading of the file opens it once.
class OpenCounter
{
public:
    explicit OpenCounter(const QString &path)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // Closes are watched as well so that two opens in a row are never
        // merged into one event.
        if (fd_ >= 0 && inotify_add_watch(fd_, QFile::encodeName(path).constData(), IN_OPEN | IN_CLOSE) < 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~OpenCounter()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    OpenCounter(const OpenCounter &) = delete;
    OpenCounter &operator=(const OpenCounter &) = delete;

    bool isValid() const { return fd_ >= 0; }

    // The opens since the last call.
    int opens()
    {
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        ssize_t size = 0;
        while ((size = read(fd_, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < size;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                if (event->mask & IN_OPEN)
                    ++count;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return count;
    }

private:
    int fd_;
};

// Sets DOLVERO_DIR for one test and puts back what was there.
class DolveroDirGuard
{
public:
    explicit DolveroDirGuard(const QString &value)
        : had_(qEnvironmentVariableIsSet("DOLVERO_DIR")), old_(qgetenv("DOLVERO_DIR"))
    {
        qputenv("DOLVERO_DIR", QFile::encodeName(value));
    }
    ~DolveroDirGuard()
    {
        if (had_)
            qputenv("DOLVERO_DIR", old_);
        else
            qunsetenv("DOLVERO_DIR");
    }

private:
    bool had_;
    QByteArray old_;
};

} // namespace dolvero::test
