#pragma once

#include <algorithm>
#include <chrono>

// A deadline counted in the program's own running time rather than on the wall clock.
//
// A deadline on a server's answer is meant to tell a server that does not answer from one that
// does. Counted on the wall clock it also passes while the program itself does not run: frozen
// (SIGSTOP, a freezer, heavy swapping), starved of processor time (a low priority on a loaded
// machine) or slowed (valgrind). The server's answer then waits unread in the socket and the
// program cuts off a server that had answered. Here the time between two looks at the clock
// counts only up to kMostPerLook: the waits are made a tick at a time, so a gap much longer
// than a tick (the program was not running) counts as one look's worth. A caller may also pass
// over a look's time, where it sees that the program, not the server, is the one still busy.
namespace morvena {

class RunningDeadline {
public:
    using Clock = std::chrono::steady_clock;

    // How long one wait lasts at most, and how much of a gap one look counts at most.
    static constexpr std::chrono::milliseconds kTick{50};
    static constexpr std::chrono::milliseconds kMostPerLook{2 * kTick};

    explicit RunningDeadline(std::chrono::milliseconds limit) : left_(limit) {}

    // Counts the time since the last look (or the start) as spent, up to kMostPerLook; with
    // `counts` false the time passes without counting.
    void look(bool counts = true)
    {
        const Clock::time_point now = Clock::now();
        if (counts)
            left_ -= std::min<Clock::duration>(now - last_, kMostPerLook);
        last_ = now;
    }

    bool passed() const { return left_ <= Clock::duration::zero(); }

    // How long the next wait lasts, in milliseconds: a tick, or what is left of the deadline
    // where that is less; 0 once it has passed.
    int nextWait() const
    {
        if (passed())
            return 0;
        return static_cast<int>(std::min(std::chrono::ceil<std::chrono::milliseconds>(left_), kTick).count());
    }

private:
    Clock::duration left_;
    Clock::time_point last_ = Clock::now();
};

} // namespace morvena
