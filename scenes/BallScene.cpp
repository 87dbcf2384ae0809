// A shaded ball, built from filled rings while its colours are black and kept as a block
// image, bounces across a lit picture from left to right, each bounce lower than the last.

#include <array>
#include <cstdint>

#include "scenes/Highlights.h"
#include "scenes/Scenes.h"
#include "video/Dac.h"
#include "video/Display.h"
#include "video/Drawing.h"
#include "video/Files.h"
#include "video/Palette.h"

namespace zavro {
namespace {

// The stage's own red comes up after the three stage lights.
constexpr Highlight kRedHighlight = {128, 63, 0, 0, 100};

constexpr int kRings = 15;
constexpr int kBuildX = 15;
constexpr int kBuildY = 100;
constexpr int kBallLeft = 0;
constexpr int kBallTop = 85;
constexpr int kBallRight = 30;
constexpr int kBallBottom = 115;
constexpr int kRedBluePerRing = 3;

constexpr int kFloorRow = 168;
constexpr int kFirstHeight = 100;
constexpr int kRowsPerStepRight = 3;
constexpr int kRightmostX = 289;

// The ball as a block image: 31 x 31 pixels and its 4-byte header fit in 501 words.
std::array<std::int16_t, 501> BallImage{};

// Ring n in colour n, outermost first, each smaller disc painted over the centre of the
// one before; entries 1..15 are still black, so nothing shows.
void BuildBall() {
    for (int ring = kRings; ring >= 1; --ring) {
        DrawCircle(kBuildX, kBuildY, static_cast<float>(ring), ring);
        FloodFill(kBuildX, kBuildY, ring, ring);
    }
    CaptureBlock(kBallLeft, kBallTop, kBallRight, kBallBottom, BallImage);
    FillBox(kBallLeft, kBallTop, kBallRight, kBallBottom, 0);
}

void WriteBallColours() {
    SetDacWriteIndex(1);
    for (int ring = 1; ring <= kRings; ++ring) {
        WriteDacComponent(kRedBluePerRing * ring);
        WriteDacComponent(0);
        WriteDacComponent(kRedBluePerRing * ring);
    }
}

// One step of the flight at row y; false once the ball would pass the right edge. The
// second Xor put restores what lay under the ball.
bool FlyThroughRow(int& x, int y) {
    if (y % kRowsPerStepRight == 0) ++x;
    if (x > kRightmostX) return false;
    PutBlock(x, y, BallImage, PutAction::Xor);
    WaitRetraces(1);
    PutBlock(x, y, BallImage, PutAction::Xor);
    return true;
}

// Falls from the apex to the floor, then rises to 80 % of that height, again and again.
void Bounce() {
    int x = 0;
    int height = kFirstHeight;
    for (;;) {
        for (int y = kFloorRow - height; y <= kFloorRow; ++y) {
            if (!FlyThroughRow(x, y)) return;
        }
        height = 8 * height / 10;
        for (int y = kFloorRow; y >= kFloorRow - height; --y) {
            if (!FlyThroughRow(x, y)) return;
        }
    }
}

}  // namespace

void BallScene() {
    SelectGraphicsScreen();
    BlackOutDac();
    LoadScreenImage("ZAVRO.011");
    BringUpAll(kStageLights);
    BringUp(kRedHighlight);
    BuildBall();
    WriteBallColours();
    Bounce();
    FadePalette(FadeOutToBlack);
    ClearScreen();
}

}  // namespace zavro
