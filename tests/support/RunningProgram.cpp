/*
 * Starts a program, watches it and ends it with a signal, for tests of its start and shutdown. The
 * constructor returns once the process has started, awaitReady() polls until the test's condition
 * holds, and endWith() signals and times the exit. What the program does with signals is read from
 * its /proc folder, so those two queries need Linux and a live process.
 */
#include "tests/support/RunningProgram.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <csignal>
#include <stdexcept>
#include <unistd.h>

namespace dolvero::test {

namespace {

QString procFolder(qint64 pid)
{
    return QStringLiteral("/proc/%1").arg(pid);
}

// The SigBlk mask of one thread's status file; nothing when the thread is gone.
std::optional<unsigned long long> blockedMask(const QString &statusFile)
{
    QFile file(statusFile);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith("SigBlk:")) {
            bool ok = false;
            // The kernel prints the mask in hexadecimal without a prefix, hence base 16.
            const unsigned long long mask = line.mid(7).trimmed().toULongLong(&ok, 16);
            if (ok)
                return mask;
        }
    }
    return std::nullopt;
}

} // namespace

RunningProgram::RunningProgram(const QString &executable, const QString &programFolder, const QStringList &arguments,
                               const QProcessEnvironment &environment)
{
    QProcessEnvironment all = QProcessEnvironment::systemEnvironment();
    all.insert(QStringLiteral("DOLVERO_DIR"), programFolder);
    all.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Inserted last, so the caller's values win over the inherited ones and over the two set
    // above.
    all.insert(environment);
    process_.setProcessEnvironment(all);
    const QString outputFile = outputDir_.filePath(QStringLiteral("saida.txt"));
    process_.setStandardOutputFile(outputFile);
    process_.setStandardErrorFile(outputFile, QIODevice::Append);
    process_.setProgram(executable);
    process_.setArguments(arguments);
    process_.start();
    if (!process_.waitForStarted(30000))
        throw std::runtime_error("could not start " + executable.toStdString() + ": "
                                 + process_.errorString().toStdString());
}

RunningProgram::~RunningProgram()
{
    // Waits after the kill so the process is reaped before the folder holding its output is
    // removed.
    if (running()) {
        process_.kill();
        process_.waitForFinished(30000);
    }
}

QString RunningProgram::output() const
{
    QFile file(outputDir_.filePath(QStringLiteral("saida.txt")));
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

bool RunningProgram::awaitReady(const std::function<bool()> &ready, std::chrono::milliseconds timeout)
{
    QElapsedTimer clock;
    clock.start();
    // ready() is not asked once the program has ended or time is up, so a timeout of zero gives
    // false without a call.
    while (running() && clock.elapsed() < timeout.count()) {
        if (ready())
            return true;
        // Returns early when the program ends.
        process_.waitForFinished(20);
    }
    return false;
}

bool RunningProgram::blocksTerminationSignals() const
{
    // Signal n is bit n-1 of the mask: SIGTERM, 15, gives 0x4000 and SIGINT, 2, gives 0x2, so both
    // is 0x4002.
    const unsigned long long both = (1ULL << (SIGTERM - 1)) | (1ULL << (SIGINT - 1));
    const QString tasks = procFolder(pid()) + QStringLiteral("/task");
    int threads = 0;
    for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const std::optional<unsigned long long> mask = blockedMask(tasks + QLatin1Char('/') + task
                                                                   + QStringLiteral("/status"));
        if (!mask)
            continue; // the thread ended meanwhile
        if ((*mask & both) != both)
            return false;
        ++threads;
    }
    // With no thread read, as when the process is gone, the answer is false rather than true by
    // default.
    return threads > 0;
}

bool RunningProgram::readsSignals() const
{
    const QString fds = procFolder(pid()) + QStringLiteral("/fd");
    // QDir::System is needed since a signalfd is neither a regular file nor a folder.
    for (const QString &fd : QDir(fds).entryList(QDir::System | QDir::NoDotAndDotDot)) {
        const QByteArray link = QFile::encodeName(fds + QLatin1Char('/') + fd);
        char target[64] = {};
        const ssize_t n = ::readlink(link.constData(), target, sizeof target - 1);
        // readlink() adds no terminator, so the length n bounds the comparison.
        if (n > 0 && QByteArray(target, int(n)) == "anon_inode:[signalfd]")
            return true;
    }
    return false;
}

std::optional<std::chrono::milliseconds> RunningProgram::endWith(int signal, std::chrono::milliseconds timeout)
{
    QElapsedTimer clock;
    clock.start();
    if (::kill(static_cast<pid_t>(pid()), signal) != 0)
        return std::nullopt;
    if (!process_.waitForFinished(int(timeout.count())))
        return std::nullopt;
    return std::chrono::milliseconds(clock.elapsed());
}

} // namespace dolvero::test
