// Show time as users write it, and back to retraces.

#include <gtest/gtest.h>

#include "host/director/ShowTime.h"

namespace zavro {
namespace {

TEST(ShowTime, ReadsBackAsTheRetraceItWasWrittenFrom) {
    // ASSERT stops at the first retrace that fails to come back, rather than reporting up to 30001
    // failures.
    for (std::int64_t retrace = 0; retrace <= 30000; ++retrace) {
        ASSERT_EQ(ParseShowTime(ShowTimeText(retrace)), retrace) << ShowTimeText(retrace);
    }
}

TEST(ShowTime, Cases) {
    const struct {
        std::int64_t retrace;
        const char* text;
    } cases[] = {{0, "0:00.00"},    {1, "0:00.01"},    {70, "0:01.00"},
                 {4200, "1:00.00"}, {9000, "2:08.57"}, {20116, "4:47.37"}};
    // The text is minutes:seconds.hundredths at 70 retraces a second: 9000 / 70 = 128.571 s,
    // written 2:08.57.
    for (const auto& c : cases) EXPECT_EQ(ShowTimeText(c.retrace), c.text);
    const struct {
        const char* text;
        std::optional<std::int64_t> retrace;
    } readings[] = {
        {"2:08.57", 9000},
        {"2:08.5714", 9000},
        {"2:08", 8960},
        {"0:00", 0},
        {"10:00.5", 42035},
        {"2:8", std::nullopt},
        {"2:60", std::nullopt},
        {"2:08.", std::nullopt},
        {"a:00", std::nullopt},
        {"-1:00", std::nullopt},
        {"1:00:00", std::nullopt},
        {"2:08.1234567", std::nullopt},
        {":08", std::nullopt},
        {"9000", std::nullopt},
        {"", std::nullopt},
    };
    // Reading back rounds to the nearest retrace: 2:08 is 128 × 70 = 8960, and 2:08.57 is 8999.9,
    // giving 9000. Seconds need two digits below 60, and a fraction of four digits is taken but
    // one of seven is not.
    for (const auto& r : readings) EXPECT_EQ(ParseShowTime(r.text), r.retrace) << r.text;
}

}  // namespace
}  // namespace zavro
