/*
 * Tells the time from a replaceable source, or from the system while that source is empty. The
 * time of day and the steady clock have separate sources, so fixing one does not stop the other.
 */
#include "common/processo/Clock.h"

namespace dolvero {

namespace {

Clock::Source &source()
{
    static Clock::Source instance;
    return instance;
}

Clock::SteadySource &steadySource()
{
    static Clock::SteadySource instance;
    return instance;
}

} // namespace

QDateTime Clock::now()
{
    const Source &current = source();
    return current ? current() : QDateTime::currentDateTime();
}

QDate Clock::today()
{
    return now().date();
}

QTime Clock::time()
{
    // A date and time that must belong together should come from one now() call, since midnight
    // can pass between today() and time().
    return now().time();
}

Clock::Source Clock::setSource(Source replacement)
{
    Source previous = std::move(source());
    source() = std::move(replacement);
    return previous;
}

std::chrono::steady_clock::time_point Clock::steady()
{
    const SteadySource &current = steadySource();
    return current ? current() : std::chrono::steady_clock::now();
}

Clock::SteadySource Clock::setSteadySource(SteadySource replacement)
{
    SteadySource previous = std::move(steadySource());
    steadySource() = std::move(replacement);
    return previous;
}

// Each object restores the source it found, so nested ones must end in reverse order.
Clock::Fixed::Fixed(const QDateTime &moment)
    : previous_(setSource([moment] { return moment; }))
{
}

Clock::Fixed::~Fixed()
{
    setSource(std::move(previous_));
}

} // namespace dolvero
