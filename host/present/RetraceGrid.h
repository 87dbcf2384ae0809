#pragma once

#include <chrono>
#include <cstdint>

#include "port/Host.h"

namespace zavro {

// The show's own 70 Hz retrace clock. Every grid point is computed from the start, never from
// the previous one, so rounding cannot add up to drift over a long run.
class RetraceGrid {
public:
    using Clock = std::chrono::steady_clock;

    // `slowdown` stretches the grid for slow motion: its retraces come 70 / `slowdown` a second.
    explicit RetraceGrid(Clock::time_point start, int slowdown = 1) : start_(start), slowdown_(slowdown) {}

    // When retrace `index` starts: the first clock tick at or after index x slowdown / 70 s.
    Clock::time_point PointOf(std::int64_t index) const;

    // The last retrace that has started at `time`, which must not lie before the start.
    std::int64_t IndexAt(Clock::time_point time) const;

    // Every retrace from now on comes `delay` later: the time of a pause is not made up for.
    void Postpone(Clock::duration delay) { start_ += delay; }

private:
    Clock::time_point start_;
    int slowdown_;
};

}  // namespace zavro
