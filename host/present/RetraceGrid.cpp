#include "host/present/RetraceGrid.h"

namespace zavro {
namespace {
constexpr std::int64_t kTicksPerSecond = RetraceGrid::Clock::period::den / RetraceGrid::Clock::period::num;
static_assert(RetraceGrid::Clock::period::num == 1, "the clock ticks in fractions of a second");
}  // namespace

RetraceGrid::Clock::time_point RetraceGrid::PointOf(std::int64_t index) const {
    // Rounded up, so that the retrace has really started at its point and IndexAt agrees.
    const std::int64_t ticks = (index * slowdown_ * kTicksPerSecond + kRetracesPerSecond - 1) / kRetracesPerSecond;
    return start_ + Clock::duration(ticks);
}

std::int64_t RetraceGrid::IndexAt(Clock::time_point time) const {
    return (time - start_).count() * kRetracesPerSecond / (kTicksPerSecond * slowdown_);
}

}  // namespace zavro
