#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <chrono>
#include <functional>

namespace dolvero {

// The programs' clock. Every "today" and "now" of the programs reads it, so a
// test can fix the date and time instead of depending on the day it runs.
class Clock
{
public:
    using Source = std::function<QDateTime()>;

    static QDateTime now();
    static QDate today();
    static QTime time();

    // Replaces the source of the time (an empty function restores the system
    // clock) and returns the previous one.
    static Source setSource(Source source);

    // The steady clock, which measures how long something has taken (a
    // write tried again for a few seconds): it never goes back nor jumps
    // with the time of day. A test replaces it with one that moves only when
    // told (Wait::Simulated).
    using SteadySource = std::function<std::chrono::steady_clock::time_point()>;
    static std::chrono::steady_clock::time_point steady();
    // Replaces it (an empty function restores the system's) and returns the
    // previous one.
    static SteadySource setSteadySource(SteadySource source);

    // Fixes the clock at one moment for the life of the object.
    class Fixed
    {
    public:
        explicit Fixed(const QDateTime &moment);
        explicit Fixed(const QDate &day) : Fixed(QDateTime(day, QTime(12, 0))) {}
        ~Fixed();
        Fixed(const Fixed &) = delete;
        Fixed &operator=(const Fixed &) = delete;

    private:
        Source previous_;
    };
};

} // namespace dolvero
