#pragma once

#include <QObject>

class QSocketNotifier;

namespace dolvero {

// SIGTERM (the desktop logging out, the computer shutting down) and SIGINT
// (Ctrl+C) end the program through its normal path, which closes the
// database cleanly, instead of killing it where it stands.
//
// The embedded database engine, loaded into the process, installs handlers
// of its own for both signals (they shut the engine down and leave the
// program running). So both signals are blocked in every thread of the
// process, which keeps the engine's handlers from ever running, and are read
// on the main thread through a signalfd: each one asks for the end
// (Shutdown::request) from within the event loop.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    // Blocks SIGTERM and SIGINT in the calling thread. Called before any
    // other thread exists (before the application object is built): every
    // thread started afterwards, by Qt or by the database engine, inherits
    // the mask.
    static void block();

    // Starts reading the blocked signals on the calling thread's event loop,
    // those already pending included. Without a signalfd (not expected on
    // Linux) the signals are unblocked again, so that they are not lost.
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

private:
    void read();

    int fd_ = -1;
    QSocketNotifier *notifier_ = nullptr;
};

} // namespace dolvero
