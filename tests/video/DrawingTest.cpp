// Drawing on the graphics screen: single pixels, raw video bytes, boxes, flood fills and
// block images, and the refusal of all of them (but raw bytes) on a text screen.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/TestSupport.h"
#include "video/Display.h"
#include "video/Drawing.h"
#include "video/Machine.h"

namespace zavro {
namespace {

// The raster actions keep their numbers.
static_assert(static_cast<int>(PutAction::Or) == 0 && static_cast<int>(PutAction::And) == 1 &&
              static_cast<int>(PutAction::Inverse) == 2 && static_cast<int>(PutAction::Copy) == 3 &&
              static_cast<int>(PutAction::Xor) == 4);

class DrawingTest : public testing::ShowTest {
protected:
    DrawingTest() { SelectGraphicsScreen(); }
};

// The pixel bytes of a block image, low byte of each word first.
std::uint8_t BlockByte(const std::vector<std::int16_t>& words, std::size_t index) {
    const auto word = static_cast<std::uint16_t>(words[index / 2]);
    return static_cast<std::uint8_t>(index % 2 == 0 ? word & 0xFF : word >> 8);
}

TEST_F(DrawingTest, PixelsOffTheScreenAreSkippedAndReadAsMinusOne) {
    struct Case {
        int x, y;
        bool onScreen;
    };
    const Case cases[] = {{0, 0, true},     {319, 0, true},   {0, 199, true},   {319, 199, true},
                          {320, 0, false},  {0, -1, false},   {-1, 5, false},   {0, 200, false},
                          {-32768, 0, false}, {32767, 32767, false}};
    for (const Case& c : cases) {
        SetPixel(c.x, c.y, 9);
        EXPECT_EQ(GetPixel(c.x, c.y), c.onScreen ? 9 : -1) << c.x << "," << c.y;
    }
    int painted = 0;
    for (int offset = 0; offset < 65536; ++offset) painted += TheMachine().VideoMemory[static_cast<std::size_t>(offset)] != 0;
    EXPECT_EQ(painted, 4);

    SetPixel(10, 10, 0x1FF);
    EXPECT_EQ(GetPixel(10, 10), 255);
    SetPixel(10, 10, -2);
    EXPECT_EQ(GetPixel(10, 10), 254);
}

TEST_F(DrawingTest, VideoBytesWrapAt65536AndHighOffsetsStayOffTheScreen) {
    struct Case {
        std::int32_t offset;
        std::size_t byte;
    };
    const Case cases[] = {{320 * 7 + 3, 320 * 7 + 3}, {65536 + 5, 5}, {-1, 65535}, {63999, 63999}, {64000, 64000}};
    for (const Case& c : cases) {
        WriteVideoByte(c.offset, 0x1AB);
        EXPECT_EQ(TheMachine().VideoMemory[c.byte], 0xAB) << c.offset;
    }
    EXPECT_EQ(GetPixel(3, 7), 0xAB);
    EXPECT_EQ(GetPixel(5, 0), 0xAB);
    EXPECT_EQ(GetPixel(319, 199), 0xAB);
    int visible = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) visible += GetPixel(x, y) != 0;
    }
    EXPECT_EQ(visible, 3);

    // The one drawing service that works on a text screen too.
    SelectTextScreen();
    WriteVideoByte(64001, 4);
    EXPECT_EQ(TheMachine().VideoMemory[64001], 4);
}

TEST_F(DrawingTest, BoxCornersMayComeInAnyOrderAndAreClipped) {
    FillBox(319, 190, 0, 115, 6);
    const auto swapped = TheMachine().VideoMemory;
    SelectTextScreen();
    SelectGraphicsScreen();
    FillBox(0, 115, 319, 190, 6);
    EXPECT_EQ(TheMachine().VideoMemory, swapped);
    for (int y : {114, 115, 190, 191}) {
        EXPECT_EQ(GetPixel(0, y), y >= 115 && y <= 190 ? 6 : 0) << y;
        EXPECT_EQ(GetPixel(319, y), y >= 115 && y <= 190 ? 6 : 0) << y;
    }

    struct Case {
        int x1, y1, x2, y2;
        int left, top, right, bottom;  // what gets painted; left > right: nothing
    };
    const Case cases[] = {
        {-10, -10, 5, 5, 0, 0, 5, 5},
        {300, 190, 400, 300, 300, 190, 319, 199},
        {400, 10, 330, 20, 1, 0, 0, 0},
        {-5, 10, -1, 20, 1, 0, 0, 0},
        {10, 210, 20, 200, 1, 0, 0, 0},
        {7, 7, 7, 7, 7, 7, 7, 7},
    };
    for (const Case& c : cases) {
        SelectTextScreen();
        SelectGraphicsScreen();
        FillBox(c.x1, c.y1, c.x2, c.y2, 1);
        int wrong = 0;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 320; ++x) {
                const bool inside = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
                wrong += GetPixel(x, y) != (inside ? 1 : 0);
            }
        }
        EXPECT_EQ(wrong, 0) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        EXPECT_EQ(TheMachine().VideoMemory[64000], 0);
    }
}

TEST_F(DrawingTest, FloodFillPaintsTheAreaInsideAnOutlineOfItsOwnColour) {
    // A box outline with a spur into its inside and a dot outside.
    for (int x = 50; x <= 90; ++x) {
        SetPixel(x, 40, 12);
        SetPixel(x, 70, 12);
    }
    for (int y = 40; y <= 70; ++y) {
        SetPixel(50, y, 12);
        SetPixel(90, y, 12);
    }
    for (int x = 50; x <= 80; ++x) SetPixel(x, 55, 12);
    SetPixel(100, 55, 3);
    SetPixel(60, 60, 3);  // a pixel of another colour inside is painted over

    FloodFill(70, 45, 12, 12);
    for (int y = 30; y <= 80; ++y) {
        for (int x = 40; x <= 110; ++x) {
            const bool inside = x >= 50 && x <= 90 && y >= 40 && y <= 70;
            const int expected = inside ? 12 : (x == 100 && y == 55 ? 3 : 0);
            ASSERT_EQ(GetPixel(x, y), expected) << x << "," << y;
        }
    }
}

TEST_F(DrawingTest, FloodFillStepsOnlyAcrossEdgesSoADiagonalOutlineHoldsIt) {
    // A diamond drawn with diagonal steps only: its pixels touch at corners, and a fill that
    // moves left, right, up and down cannot pass between them.
    const int cx = 160, cy = 100, size = 30;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            if (std::abs(x - cx) + std::abs(y - cy) == size) SetPixel(x, y, 7);
        }
    }
    FloodFill(cx, cy, 7, 7);
    int wrong = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            wrong += GetPixel(x, y) != (std::abs(x - cx) + std::abs(y - cy) <= size ? 7 : 0);
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(DrawingTest, FloodFillWithAnotherPaintGoesThroughPixelsOfThePaintColour) {
    FillBox(0, 0, 319, 199, 2);
    FillBox(10, 10, 30, 30, 9);    // border
    FillBox(11, 11, 29, 29, 0);
    FillBox(11, 20, 29, 20, 5);    // a full line in the paint colour across the inside
    FloodFill(15, 15, 5, 9);
    for (int y = 11; y <= 29; ++y) EXPECT_EQ(GetPixel(20, y), 5) << y;
    EXPECT_EQ(GetPixel(10, 10), 9);
    EXPECT_EQ(GetPixel(5, 5), 2);
}

TEST_F(DrawingTest, FloodFillStartingOnTheBorderOrOffTheScreenDoesNothing) {
    FillBox(100, 100, 120, 120, 4);
    const auto before = TheMachine().VideoMemory;
    FloodFill(100, 100, 4, 4);
    FloodFill(110, 110, 8, 4);
    FloodFill(-1, 50, 4, 4);
    FloodFill(50, 200, 4, 4);
    EXPECT_EQ(TheMachine().VideoMemory, before);

    // Without an outline the whole screen is the area, and nothing beyond it.
    FloodFill(0, 0, 6, 6);
    for (int y = 0; y < 200; ++y) EXPECT_EQ(GetPixel(319 - y, y), 6) << y;
    EXPECT_EQ(TheMachine().VideoMemory[64000], 0);
}

TEST_F(DrawingTest, CaptureStoresWidthInBitsHeightAndThePixelsRowByRow) {
    for (int y = 85; y <= 115; ++y) {
        for (int x = 0; x <= 30; ++x) SetPixel(x, y, (x * 7 + y * 3) & 0xFF);
    }
    std::vector<std::int16_t> image(483, -1);  // 4 + 961 bytes, one spare
    CaptureBlock(0, 85, 30, 115, image);
    EXPECT_EQ(image[0], 248);
    EXPECT_EQ(image[1], 31);
    for (int y = 0; y < 31; ++y) {
        for (int x = 0; x < 31; ++x) {
            ASSERT_EQ(BlockByte(image, static_cast<std::size_t>(4 + y * 31 + x)), ((x * 7 + (y + 85) * 3) & 0xFF))
                << x << "," << y;
        }
    }
    EXPECT_EQ(BlockByte(image, 965), 0xFF);  // the byte after the image is not written

    std::vector<std::int16_t> swapped(483, -1);
    CaptureBlock(30, 115, 0, 85, swapped);
    EXPECT_EQ(swapped, image);

    // The image goes back anywhere it fits wholly; x = 290 would need pixels 290 to 320.
    PutBlock(289, 169, image, PutAction::Copy);
    EXPECT_EQ(GetPixel(289, 169), GetPixel(0, 85));
    EXPECT_EQ(GetPixel(319, 199), GetPixel(30, 115));
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{290, 0}, {0, 170}, {-1, 0}, {0, -1}}) {
        EXPECT_EQ(ExitStatusOf([&] { PutBlock(x, y, image, PutAction::Xor); }), 5) << x << "," << y;
        SelectGraphicsScreen();
    }
}

TEST_F(DrawingTest, CaptureRefusesRectanglesOffTheScreenAndTooSmallArrays) {
    struct Case {
        int x1, y1, x2, y2;
        std::size_t words;
    };
    const Case refused[] = {
        {0, 0, 7, 7, 33},      // needs 68 bytes, has 66
        {0, 0, 320, 7, 2000},  // one column beyond the screen
        {-1, 0, 7, 7, 100},
        {0, 199, 7, 200, 100},
        {-32768, -32768, 32767, 32767, 100},  // the widest corners a caller can pass
    };
    for (const Case& c : refused) {
        std::vector<std::int16_t> image(c.words);
        EXPECT_EQ(ExitStatusOf([&] { CaptureBlock(c.x1, c.y1, c.x2, c.y2, image); }), 5) << c.words;
        SelectGraphicsScreen();
    }
    std::vector<std::int16_t> exact(34);
    CaptureBlock(312, 192, 319, 199, exact);
    EXPECT_EQ(exact[0], 64);
    EXPECT_EQ(exact[1], 8);

    // An image whose header promises more pixels than its array holds is refused too.
    const std::vector<std::int16_t> truncated = {64, 8, 0, 0};
    EXPECT_EQ(ExitStatusOf([&] { PutBlock(0, 0, truncated, PutAction::Copy); }), 5);
}

TEST_F(DrawingTest, PutCombinesEachPixelByItsAction) {
    // A 2 x 1 image of 0x0F and 0xF0 over two pixels of 0x3C.
    const std::vector<std::int16_t> image = {16, 1, static_cast<std::int16_t>(0xF00F)};
    struct Case {
        PutAction action;
        int left, right;
    };
    const Case cases[] = {
        {PutAction::Or, 0x3F, 0xFC},      {PutAction::And, 0x0C, 0x30},  {PutAction::Inverse, 0xF0, 0x0F},
        {PutAction::Copy, 0x0F, 0xF0},    {PutAction::Xor, 0x33, 0xCC},
    };
    for (const Case& c : cases) {
        FillBox(0, 0, 319, 199, 0x3C);
        PutBlock(100, 50, image, c.action);
        EXPECT_EQ(GetPixel(100, 50), c.left) << static_cast<int>(c.action);
        EXPECT_EQ(GetPixel(101, 50), c.right) << static_cast<int>(c.action);
        EXPECT_EQ(GetPixel(99, 50), 0x3C);
        EXPECT_EQ(GetPixel(102, 50), 0x3C);
        EXPECT_EQ(GetPixel(100, 51), 0x3C);
    }
}

TEST_F(DrawingTest, XorTwiceRestoresTheScreenAndShowsTheImageOnBlack) {
    for (int y = 0; y < 200; ++y) FillBox(0, y, 319, y, y);
    std::vector<std::int16_t> ball(4 + 16 * 16);
    CaptureBlock(0, 60, 15, 75, ball);
    const auto before = TheMachine().VideoMemory;
    PutBlock(200, 20, ball, PutAction::Xor);
    EXPECT_NE(TheMachine().VideoMemory, before);
    PutBlock(200, 20, ball, PutAction::Xor);
    EXPECT_EQ(TheMachine().VideoMemory, before);

    FillBox(0, 0, 15, 15, 0);
    PutBlock(0, 0, ball, PutAction::Xor);
    EXPECT_EQ(GetPixel(0, 0), 60);
    EXPECT_EQ(GetPixel(15, 15), 75);
}

TEST_F(DrawingTest, DrawingWhileATextScreenIsCurrentIsRefused) {
    std::vector<std::int16_t> image = {8, 1, 0, 0, 0};
    const std::vector<std::pair<std::string, std::function<void()>>> services = {
        {"SetPixel", [] { SetPixel(0, 0, 1); }},
        {"GetPixel", [] { GetPixel(0, 0); }},
        {"FillBox", [] { FillBox(0, 0, 1, 1, 1); }},
        {"FloodFill", [] { FloodFill(0, 0, 1, 1); }},
        {"DrawCircle", [] { DrawCircle(10, 10, 5, 1); }},
        {"CaptureBlock", [&] { CaptureBlock(0, 0, 0, 0, image); }},
        {"PutBlock", [&] { PutBlock(0, 0, image, PutAction::Copy); }},
    };
    for (const auto& [name, service] : services) {
        SelectTextScreen();
        EXPECT_EQ(ExitStatusOf(service), 5) << name;
    }
}

}  // namespace
}  // namespace zavro
