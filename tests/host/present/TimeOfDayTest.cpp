// The clock's reading: the local time of day to the hundredth, and the time of day in UTC when
// the local time cannot be had.

#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>

#include "host/present/TimeOfDay.h"
#include "tests/TestSupport.h"

namespace zavro {
namespace {

std::tm* FailingConversion(const std::time_t*, std::tm*) { return nullptr; }

// A zone where it is always 23:59:58.
std::tm* LateEveningConversion(const std::time_t*, std::tm* local) {
    local->tm_hour = 23;
    local->tm_min = 59;
    local->tm_sec = 58;
    return local;
}

TEST(TimeOfDay, LocalTimeOrUtcWhenTheConversionFails) {
    using namespace std::chrono;
    struct Case {
        std::string what;
        system_clock::time_point now;
        LocalTimeConversion toLocal;
        std::int32_t expected;
    };
    const system_clock::time_point secondDay = system_clock::time_point{} + days{1};
    const Case cases[] = {
        {"local time, hundredths from the clock", secondDay + 1234ms, LateEveningConversion, 8639823},
        {"failed: UTC's time of day", secondDay + 3h + 4min + 5s + 678ms, FailingConversion, 1104567},
        {"failed at midnight UTC", secondDay, FailingConversion, 0},
        {"failed in the last hundredth of a day", secondDay - 1ms, FailingConversion, 8639999},
        {"failed before 1970", system_clock::time_point{} - 1s, FailingConversion, 8639900},
    };
    for (const Case& c : cases) EXPECT_EQ(HundredthsSinceMidnightAt(c.now, c.toLocal), c.expected) << c.what;
}

}  // namespace
}  // namespace zavro
