/*
 * Checks how a source picture is placed in a window for each scaling mode: the area FitPicture
 * gives and the whole factors it picks. It also checks that scaling names are parsed exactly, and
 * that SourcePixelAt maps a window point back to the source pixel drawn there, or to nothing
 * outside the area. The PrintTo overloads make gtest print these values readably when an
 * expectation fails.
 */
#include "host/present/PictureFit.h"

#include <gtest/gtest.h>

#include <ostream>

namespace zavro {

// gtest finds PrintTo by argument-dependent lookup, so these overloads sit in namespace zavro
// beside the types they print.
void PrintTo(const SourcePixel& pixel, std::ostream* out) { *out << '(' << pixel.x << ", " << pixel.y << ')'; }

void PrintTo(const PictureFit& fit, std::ostream* out) {
    *out << fit.area.width << 'x' << fit.area.height << " at " << fit.area.x << ',' << fit.area.y << ", whole "
         << fit.wholeX << 'x' << fit.wholeY;
}

namespace {

TEST(PictureFit, WholeFactorsAndAreaForEachWindowSize) {
    struct Case {
        int sourceWidth, sourceHeight, windowWidth, windowHeight;
        Scaling scaling;
        PictureFit expected;
    };
    // Worked case: 320 x 200 in a 1920 x 1080 window gives a 4:3 area of 1440 x 1080, centred at x
    // = (1920 - 1440) / 2 = 240. The whole factors are 1440 / 320 = 4.5 floored to 4 and 1080 /
    // 200 = 5.4 floored to 5.
    const Case cases[] = {
        // Sharp: the 4:3 area, and the whole factors that fit in it; the rest is the linear step.
        {320, 200, 960, 720, Scaling::Sharp, {{0, 0, 960, 720}, 3, 3}},
        {320, 200, 800, 600, Scaling::Sharp, {{0, 0, 800, 600}, 2, 3}},
        {320, 200, 1920, 1080, Scaling::Sharp, {{240, 0, 1440, 1080}, 4, 5}},
        {320, 200, 640, 480, Scaling::Sharp, {{0, 0, 640, 480}, 2, 2}},
        {320, 200, 321, 241, Scaling::Sharp, {{0, 0, 321, 240}, 1, 1}},
        {320, 200, 1200, 600, Scaling::Sharp, {{200, 0, 800, 600}, 2, 3}},
        {720, 400, 960, 720, Scaling::Sharp, {{0, 0, 960, 720}, 1, 1}},
        {720, 400, 1920, 1080, Scaling::Sharp, {{240, 0, 1440, 1080}, 2, 2}},
        // Smaller than the text screen: shrunk to the 4:3 area in every mode.
        {720, 400, 640, 480, Scaling::Sharp, {{0, 0, 640, 480}, 1, 1}},
        {720, 400, 321, 241, Scaling::Integer, {{0, 0, 321, 240}, 1, 1}},
        // Integer: the whole factors nearest 4:3, the larger picture of equally near ones.
        {320, 200, 960, 720, Scaling::Integer, {{0, 60, 960, 600}, 3, 3}},
        {320, 200, 800, 600, Scaling::Integer, {{80, 100, 640, 400}, 2, 2}},
        {320, 200, 1920, 1080, Scaling::Integer, {{320, 40, 1280, 1000}, 4, 5}},
        {320, 200, 1600, 1200, Scaling::Integer, {{0, 0, 1600, 1200}, 5, 6}},
        {320, 200, 640, 480, Scaling::Integer, {{0, 40, 640, 400}, 2, 2}},
        {320, 200, 321, 241, Scaling::Integer, {{0, 20, 320, 200}, 1, 1}},
        {720, 400, 1920, 1080, Scaling::Integer, {{240, 140, 1440, 800}, 2, 2}},
        // Nearest: the 4:3 area, no whole step.
        {320, 200, 960, 720, Scaling::Nearest, {{0, 0, 960, 720}, 1, 1}},
        {720, 400, 1920, 1080, Scaling::Nearest, {{240, 0, 1440, 1080}, 1, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitPicture(c.sourceWidth, c.sourceHeight, c.windowWidth, c.windowHeight, c.scaling), c.expected)
            << c.sourceWidth << 'x' << c.sourceHeight << " in " << c.windowWidth << 'x' << c.windowHeight << " scaling "
            << static_cast<int>(c.scaling);
    }
}

TEST(PictureFit, ScalingByName) {
    EXPECT_EQ(ScalingNamed("sharp"), Scaling::Sharp);
    EXPECT_EQ(ScalingNamed("integer"), Scaling::Integer);
    EXPECT_EQ(ScalingNamed("nearest"), Scaling::Nearest);
    // Names match only in their exact lower case; a capitalised or empty name gives no scaling.
    EXPECT_EQ(ScalingNamed("Sharp"), std::nullopt);
    EXPECT_EQ(ScalingNamed(""), std::nullopt);
}

TEST(PictureFit, AWindowPointFallsOnThePixelShownThere) {
    // 320 x 200 in a 800 x 480 window: 640 x 480 from x = 80, two window columns and 2.4 rows
    // a pixel.
    const PictureRect area{80, 0, 640, 480};
    struct Case {
        int x, y, sourceWidth, sourceHeight;
        std::optional<SourcePixel> expected;
    };
    // Traced: (82, 3) is 2 columns into the area, and 2 / 2 = 1. It is 3 rows down, and 3 / 2.4 =
    // 1.25 floors to 1. For a 720 x 400 source, (719, 479) gives 639 * 720 / 640 = 718.875, so
    // 718, and 479 * 400 / 480 floors to 399. The area's right and bottom edges, x = 720 and y =
    // 480, are outside it.
    const Case cases[] = {
        {80, 0, 320, 200, SourcePixel{0, 0}},
        {81, 2, 320, 200, SourcePixel{0, 0}},
        {82, 3, 320, 200, SourcePixel{1, 1}},
        {400, 240, 320, 200, SourcePixel{160, 100}},
        {719, 479, 320, 200, SourcePixel{319, 199}},
        {719, 479, 720, 400, SourcePixel{718, 399}},
        {79, 10, 320, 200, std::nullopt},
        {720, 10, 320, 200, std::nullopt},
        {100, 480, 320, 200, std::nullopt},
        {100, -1, 320, 200, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SourcePixelAt(area, c.sourceWidth, c.sourceHeight, c.x, c.y), c.expected) << c.x << ',' << c.y;
    }
}

}  // namespace
}  // namespace zavro
