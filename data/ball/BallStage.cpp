// The stage of the bouncing ball: a title over the ball's first drop with a sketch of the
// bounce either side, a board of the bounce heights in the space the low bounces leave
// free, a start flag, and a floor with a red mark where the ball lands each time. Nothing
// lies where the ball flies, so it always shows whole: the scene draws it with Xor, and
// over a lit pixel it would show in unlit entries.

#include <array>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "data/PictureKit.h"
#include "video/Display.h"
#include "video/Drawing.h"

namespace zavro::data {
namespace {

constexpr int kGreen = 16;
constexpr int kGrey = 146;
constexpr int kWhite = 219;
constexpr int kRed = 128;

// The flight as the scene makes it: the ball's block has its top-left corner at (x, y),
// the floor row is 168 and each bounce keeps 80 % of the height before.
constexpr int kBallSize = 31;
constexpr int kFloorRow = 168;
constexpr int kRightmostX = 289;

std::vector<int> LandingCentres() {
    std::vector<int> centres;
    int x = 0;
    int height = 100;
    auto stepTo = [&x](int y) {
        if (y % 3 == 0) ++x;
        return x <= kRightmostX;
    };
    for (;;) {
        for (int y = kFloorRow - height; y <= kFloorRow; ++y) {
            if (!stepTo(y)) return centres;
        }
        centres.push_back(x + kBallSize / 2);
        height = 8 * height / 10;
        for (int y = kFloorRow; y >= kFloorRow - height; --y) {
            if (!stepTo(y)) return centres;
        }
    }
}

void DrawTitle() {
    constexpr std::string_view kTitle = "BOING!";
    constexpr int kScale = 4;
    DrawShadowedText(CentredTextLeft(kTitle, kScale), 6, kTitle, kWhite, kRed, kScale, 3);
    DrawTextCentred(46, "every bounce keeps 80% of the last", kGrey);
    FillBox(40, 58, 279, 58, kGreen);
}

// The heights of the bounces, on a small board in the room the low bounces leave.
void DrawHeightBoard() {
    constexpr int kLeft = 214;
    constexpr int kTop = 74;
    constexpr int kRight = 309;
    constexpr int kBottom = 118;
    DrawFrame(kLeft, kTop, kRight, kBottom, kRed);
    DrawText(kLeft + 8, kTop + 5, "HEIGHTS", kGrey);
    constexpr std::array<std::string_view, 3> kRows = {"100 80 64", "51 40 32 25", "20 16 ... 5"};
    int y = kTop + 16;
    for (const std::string_view row : kRows) {
        DrawText(kLeft + 4, y, row, kWhite);
        y += 9;
    }
}

// A small picture of the bounce for a corner beside the title: the path in grey dots, each
// hop lower than the last, and the ball in red where it has got to.
void DrawBounceSketch(int left, int baseline, int direction) {
    int x = left;
    int height = 20;
    for (int hop = 0; hop < 3; ++hop) {
        const int width = 2 * height / 3 + 6;
        for (int step = 0; step <= width; step += 2) {
            const int rise = 4 * height * step * (width - step) / (width * width);
            SetPixel(x + direction * step, baseline - rise, kGrey);
        }
        x += direction * width;
        height = 8 * height / 10;
    }
    DrawDisc(x, baseline - 3, 3.0f, kRed);
    SetPixel(x - 1, baseline - 5, kWhite);
    FillBox(left - direction * 2, baseline + 2, x + direction * 4, baseline + 2, kGreen);
}

// A flag at the start, in the corner the first drop leaves free.
void DrawStartFlag() {
    FillBox(6, 160, 6, 195, kGrey);
    for (int row = 0; row < 9; ++row) FillBox(7, 160 + row, 7 + 8 - std::abs(row - 4) * 2, 160 + row, kRed);
}

void DrawFloor() {
    FillBox(0, 196, kScreenWidth - 1, 196, kGrey);
    FillBox(0, 197, kScreenWidth - 1, kScreenHeight - 1, kGreen);
    for (const int centre : LandingCentres()) FillBox(centre - 1, 197, centre + 1, kScreenHeight - 1, kRed);
}

FileBytes MakePicture() {
    BeginPicture();
    DrawTitle();
    DrawBounceSketch(8, 40, 1);
    DrawBounceSketch(311, 40, -1);
    DrawHeightBoard();
    DrawStartFlag();
    DrawFloor();
    return TakePicture();
}

const RecipeRegistration kPicture{"ZAVRO.011", MakePicture};

}  // namespace
}  // namespace zavro::data
