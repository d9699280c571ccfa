#pragma once

#include "common/processo/Clock.h"

#include <chrono>
#include <functional>
#include <vector>

namespace dolvero {

// Pauses that the programs make on purpose (the splash screen's pause, the
// pause before a lost database write is tried again). The program waits for
// real; a test replaces the pause so that it returns at once.
class Wait
{
public:
    using Pauser = std::function<void(int milliseconds)>;

    // Waits the given time while the window system's events (except input) run.
    static void pause(int milliseconds);
    // Waits the given time without running any event: a pause in the middle
    // of a piece of work no handler may interleave with (between two tries of
    // a database write). A test's pauser replaces it as it replaces pause.
    static void sleep(int milliseconds);

    // Replaces the pause (an empty function restores the real one) and returns
    // the previous one.
    static Pauser setPauser(Pauser pauser);

    // For the life of the object every pause returns at once; the durations
    // asked for are kept in order.
    class Instant
    {
    public:
        Instant();
        ~Instant();
        Instant(const Instant &) = delete;
        Instant &operator=(const Instant &) = delete;

        const std::vector<int> &pauses() const { return pauses_; }

    private:
        std::vector<int> pauses_;
        Pauser previous_;
    };

    // For the life of the object every pause returns at once and moves the
    // steady clock (Clock::steady) on by its length; otherwise the clock
    // moves only through advance, as a piece of work that takes time would
    // move it. The durations asked for are kept in order.
    class Simulated
    {
    public:
        Simulated();
        ~Simulated();
        Simulated(const Simulated &) = delete;
        Simulated &operator=(const Simulated &) = delete;

        const std::vector<int> &pauses() const { return pauses_; }
        void advance(std::chrono::milliseconds time) { now_ += time; }
        // The time the clock moved since the object was made.
        std::chrono::milliseconds elapsed() const
        {
            return std::chrono::duration_cast<std::chrono::milliseconds>(now_ - start_);
        }

    private:
        std::vector<int> pauses_;
        std::chrono::steady_clock::time_point start_;
        std::chrono::steady_clock::time_point now_;
        Pauser previousPauser_;
        Clock::SteadySource previousClock_;
    };
};

} // namespace dolvero
