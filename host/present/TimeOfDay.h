#pragma once

// The PC's clock as the show reads it: hundredths of a second since local midnight, the same
// for every host that runs on the real time of day.

#include <chrono>
#include <cstdint>
#include <ctime>

namespace zavro {

// Turns seconds since the epoch into the local calendar time the way localtime_r does: fills
// `local` and returns it, or returns null when it cannot.
using LocalTimeConversion = std::tm* (*)(const std::time_t* seconds, std::tm* local);

// The clock's reading at `now`, in local time by `toLocal`. A time that `toLocal` cannot convert
// reads as the time of day in UTC: it only sets a clock on the screen, which is better a zone
// off than the show ended over it, and UTC's time of day is arithmetic that cannot fail.
std::int32_t HundredthsSinceMidnightAt(std::chrono::system_clock::time_point now, LocalTimeConversion toLocal);

// The clock's reading at `retrace` on a virtual clock that read `start` at retrace 0: what a
// host without a real clock gives, so a run reads the same times however fast it goes.
std::int32_t HundredthsSinceMidnightAtRetrace(std::int32_t start, std::int64_t retrace);

// The same with the system's local time (localtime_r).
std::int32_t HundredthsSinceMidnightAt(std::chrono::system_clock::time_point now);

}  // namespace zavro
