/*
 * Sends both kinds of pause to one replaceable function shared by the whole process, and really
 * waits only when that function is empty. The two scoped classes install their own function and
 * put the former one back when destroyed, so nested objects must end in reverse order.
 */
#include "common/processo/Wait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace dolvero {

namespace {

Wait::Pauser &pauser()
{
    static Wait::Pauser instance;
    return instance;
}

void realPause(int milliseconds)
{
    if (milliseconds <= 0)
        return;
    // A QEventLoop needs the application object, so without one the thread just sleeps.
    if (!QCoreApplication::instance()) {
        QThread::msleep(static_cast<unsigned long>(milliseconds));
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

void Wait::pause(int milliseconds)
{
    const Pauser &current = pauser();
    if (current)
        current(milliseconds);
    else
        realPause(milliseconds);
}

void Wait::sleep(int milliseconds)
{
    const Pauser &current = pauser();
    if (current)
        current(milliseconds);
    else if (milliseconds > 0)
        QThread::msleep(static_cast<unsigned long>(milliseconds));
}

Wait::Pauser Wait::setPauser(Pauser replacement)
{
    Pauser previous = std::move(pauser());
    pauser() = std::move(replacement);
    return previous;
}

// The lambda holds this object's address, which is why copying is deleted.
Wait::Instant::Instant()
    : previous_(setPauser([this](int milliseconds) { pauses_.push_back(milliseconds); }))
{
}

Wait::Instant::~Instant()
{
    setPauser(std::move(previous_));
}

Wait::Simulated::Simulated()
    : start_(std::chrono::steady_clock::now())
    , now_(start_)
    , previousPauser_(setPauser([this](int milliseconds) {
        pauses_.push_back(milliseconds);
        // A negative length is recorded as asked but never turns the clock back.
        now_ += std::chrono::milliseconds(milliseconds > 0 ? milliseconds : 0);
    }))
    , previousClock_(Clock::setSteadySource([this] { return now_; }))
{
}

Wait::Simulated::~Simulated()
{
    Clock::setSteadySource(std::move(previousClock_));
    setPauser(std::move(previousPauser_));
}

} // namespace dolvero
