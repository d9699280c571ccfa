#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <optional>

namespace dolvero::test {

// A program of the build run as a process of its own, offscreen, with the
// folder of its files named by DOLVERO_DIR; for tests of how it starts and
// ends. Its standard output and error go to a file (no pipe that could fill
// up). A program still running when the object goes is killed.
class RunningProgram
{
public:
    // `environment`: variables set for the program over this process's own.
    RunningProgram(const QString &executable, const QString &programFolder, const QStringList &arguments = {},
                   const QProcessEnvironment &environment = {});
    ~RunningProgram();
    RunningProgram(const RunningProgram &) = delete;
    RunningProgram &operator=(const RunningProgram &) = delete;

    qint64 pid() const { return process_.processId(); }
    bool running() const { return process_.state() != QProcess::NotRunning; }
    QProcess::ExitStatus exitStatus() const { return process_.exitStatus(); }
    int exitCode() const { return process_.exitCode(); }
    // What the program wrote so far, for failure messages.
    QString output() const;

    // Asks `ready` every few milliseconds until it holds; false when the
    // program ended first or the time ran out.
    bool awaitReady(const std::function<bool()> &ready, std::chrono::milliseconds timeout);

    // From /proc: whether every thread of the process blocks SIGTERM and
    // SIGINT, and whether it has a signalfd open (it reads them).
    bool blocksTerminationSignals() const;
    bool readsSignals() const;

    // Sends the signal and waits for the program to end; the time it took, or
    // nothing when it still runs after `timeout`.
    std::optional<std::chrono::milliseconds> endWith(int signal, std::chrono::milliseconds timeout);

private:
    QTemporaryDir outputDir_;
    QProcess process_;
};

} // namespace dolvero::test
