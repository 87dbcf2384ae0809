/*
 * Checks where and how large the window is placed within a usable desktop area. Without a
 * requested size, it takes the largest whole multiple of 320x240, capped at three, whose framed
 * size fits, and centres the frame. A requested size is kept as given and centred, or placed at
 * the area's origin when it is too large.
 */
#include "host/window/screen/WindowFit.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zavro {
namespace {

TEST(WindowFitTest, TheDefaultWindowIsTheLargestWholeMultipleThatFitsTheDesktop) {
    struct Case {
        std::string name;
        ScreenArea usable;
        WindowBorders borders;
        ScreenArea expected;
    };
    const WindowBorders none{};
    // This means 30 above the content and 1 on each other side, as the expected positions bear
    // out. On 800x573 at y 27, the framed height is 511, so y is 27 + (573 - 511) / 2 + 30 = 88,
    // and x is (800 - 642) / 2 + 1 = 80.
    const WindowBorders titleBar{30, 1, 1, 1};
    const std::vector<Case> cases = {
        {"800x600 without a window manager", {0, 0, 800, 600}, none, {80, 60, 640, 480}},
        {"800x600 with a panel and a title bar", {0, 27, 800, 573}, titleBar, {80, 88, 640, 480}},
        {"1024x768 whose panel and title bar leave no room for 720", {0, 0, 1024, 740}, titleBar, {192, 144, 640, 480}},
        {"1024x768 without them", {0, 0, 1024, 768}, none, {32, 24, 960, 720}},
        {"1600x1200", {0, 0, 1600, 1200}, none, {320, 240, 960, 720}},
        {"3840x2160 stays at three times", {0, 0, 3840, 2160}, titleBar, {1440, 734, 960, 720}},
        {"a second monitor to the right", {1920, 0, 1280, 1024}, none, {2080, 152, 960, 720}},
        {"640x480 exactly", {0, 0, 640, 480}, none, {0, 0, 640, 480}},
        {"smaller than the unit still gets one, at the top left", {0, 0, 300, 200}, titleBar, {1, 30, 320, 240}},
    };
    for (const Case& fit : cases) {
        SCOPED_TRACE(fit.name);
        const ScreenArea got = FitWindow(fit.usable, fit.borders, std::nullopt);
        EXPECT_EQ(got, fit.expected) << got.x << "," << got.y << " " << got.width << "x" << got.height;
    }
}

TEST(WindowFitTest, ASizeTheUserAskedForIsKeptAndCentred) {
    struct Case {
        std::string name;
        ScreenArea usable;
        PixelSize requested;
        ScreenArea expected;
    };
    const std::vector<Case> cases = {
        {"smaller than the desktop", {0, 0, 1600, 1200}, {400, 300}, {600, 450, 400, 300}},
        {"not 4:3", {0, 0, 1600, 1200}, {1000, 400}, {300, 400, 1000, 400}},
        {"larger than the desktop starts at its corner", {0, 20, 800, 580}, {1280, 960}, {0, 20, 1280, 960}},
    };
    for (const Case& fit : cases) {
        SCOPED_TRACE(fit.name);
        // These cases pass no borders, so a size larger than the desktop lands on the area's own
        // origin, 0 and 20.
        const ScreenArea got = FitWindow(fit.usable, {}, fit.requested);
        EXPECT_EQ(got, fit.expected) << got.x << "," << got.y << " " << got.width << "x" << got.height;
    }
}

}  // namespace
}  // namespace zavro
