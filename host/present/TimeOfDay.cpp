#include "host/present/TimeOfDay.h"

#include "port/Host.h"

namespace zavro {
namespace {

constexpr std::time_t kSecondsPerDay = 24 * 60 * 60;
constexpr std::int64_t kHundredthsPerDay = kSecondsPerDay * 100;

}  // namespace

std::int32_t HundredthsSinceMidnightAt(std::chrono::system_clock::time_point now, LocalTimeConversion toLocal) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    std::time_t secondsOfDay = 0;
    if (toLocal(&seconds, &local) != nullptr) {
        secondsOfDay = (local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec;
    } else {
        secondsOfDay = (seconds % kSecondsPerDay + kSecondsPerDay) % kSecondsPerDay;
    }
    const auto hundredths =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000 / 10;
    return static_cast<std::int32_t>(secondsOfDay * 100 + hundredths);
}

std::int32_t HundredthsSinceMidnightAtRetrace(std::int32_t start, std::int64_t retrace) {
    const std::int64_t elapsed = retrace * 100 / kRetracesPerSecond;
    return static_cast<std::int32_t>((start + elapsed) % kHundredthsPerDay);
}

// localtime_r is POSIX, not standard C++, yet glibc and emscripten's libc both declare it in
// <ctime> (emscripten's takes the zone from the browser). std::localtime would share one buffer
// between threads: in the window the show reads the clock on its thread while the window's
// thread names screenshots by the time of day.
std::int32_t HundredthsSinceMidnightAt(std::chrono::system_clock::time_point now) {
    return HundredthsSinceMidnightAt(now, localtime_r);
}

}  // namespace zavro
