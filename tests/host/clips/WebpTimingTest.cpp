// The WebP clip's frame times: whole milliseconds, 100 ms every 7 retraces.

#include "host/clips/WebpTiming.h"

#include <gtest/gtest.h>

namespace zavro {
namespace {

TEST(WebpTimingTest, RetracesLastFourteenOrFifteenMillisecondsInAFixedPattern) {
    const std::int64_t lengths[] = {14, 14, 15, 14, 15, 14, 14};
    for (std::int64_t retrace = 0; retrace < 21; ++retrace) {
        EXPECT_EQ(WebpTimestamp(retrace + 1) - WebpTimestamp(retrace), lengths[retrace % 7]) << retrace;
        // Never a millisecond off the retrace's own time.
        EXPECT_LT(std::abs(static_cast<double>(WebpTimestamp(retrace)) - static_cast<double>(retrace) * 100.0 / 7.0),
                  1.0);
    }
    EXPECT_EQ(WebpTimestamp(70), 1000);
}

}  // namespace
}  // namespace zavro
