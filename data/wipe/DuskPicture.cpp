// A valley at dusk: a sky from night blue to a glowing horizon, the sun going down behind
// two ranges of hills, their reflection in a lake, pines and reeds on the near shore. The
// four caption lines (and the stars, which come with the third) are in the four entries
// that light up one by one before the rest of the palette fades in.

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "data/PictureKit.h"
#include "video/Display.h"
#include "video/Drawing.h"

namespace zavro::data {
namespace {

// The highlights, lit in this order, with the colours the scene gives them.
constexpr int kTitleGreen = 252;
constexpr int kLineGrey = 28;
constexpr int kStarWhite = 16;
constexpr int kLineRed = 224;

// Palette layout around them.
constexpr int kShoreFirst = 1;      // 1..15: the near shore, lighter at its edge
constexpr int kShoreLast = 15;
constexpr int kPineFirst = 17;      // 17..27: pine silhouettes, far to near
constexpr int kPineLast = 27;
constexpr int kRippleFirst = 29;    // 29..31: glints on the water
constexpr int kSkyFirst = 32;       // 32..95: the sky, top to horizon
constexpr int kSkyLast = 95;
constexpr int kSunFirst = 96;       // 96..111: the sun, top to bottom
constexpr int kSunLast = 111;
constexpr int kFarFirst = 112;      // 112..127: the far range, ridge to foot
constexpr int kFarLast = 127;
constexpr int kNearFirst = 128;     // 128..143: the near hills, ridge to foot
constexpr int kNearLast = 143;
constexpr int kLakeSkyFirst = 144;  // 144..207: the sky seen in the lake
constexpr int kGlitterFirst = 208;  // 208..223: the sun seen in the lake
constexpr int kGlitterLast = 223;
constexpr int kLakeFarFirst = 225;  // 225..240: the far range seen in the lake
constexpr int kLakeFarLast = 240;
constexpr int kLakeNearFirst = 241; // 241..251: the near hills seen in the lake
constexpr int kLakeNearLast = 251;
constexpr int kBird = 253;
constexpr int kCaptionShadow = 0;

constexpr int kHorizon = 108;  // the first row of water
constexpr int kSunX = 222;
constexpr int kSunY = 86;
constexpr int kSunRadius = 20;

// The sky from the top (0) to the horizon (63): night blue that holds well down, so the
// caption reads, then violet, rose and gold.
Rgb SkyColour(int level) {
    struct Stop {
        int level;
        Rgb colour;
    };
    constexpr std::array<Stop, 7> kStops = {{{0, {1, 1, 8}},
                                             {24, {4, 3, 17}},
                                             {36, {14, 5, 26}},
                                             {46, {34, 10, 32}},
                                             {54, {54, 20, 26}},
                                             {60, {62, 38, 16}},
                                             {63, {63, 52, 26}}}};
    for (std::size_t stop = 1; stop < kStops.size(); ++stop) {
        if (level <= kStops[stop].level) {
            const Stop& low = kStops[stop - 1];
            return Mix(low.colour, kStops[stop].colour, level - low.level, kStops[stop].level - low.level);
        }
    }
    return kStops.back().colour;
}

// Water darkens and cools what it reflects.
Rgb InWater(Rgb colour) { return {colour.red * 5 / 8, colour.green * 5 / 8, colour.blue * 3 / 4 + 3}; }

constexpr Rgb kSunTop{63, 62, 44};
constexpr Rgb kSunFoot{63, 26, 6};
constexpr Rgb kFarRidge{26, 12, 34};
constexpr Rgb kFarFoot{38, 20, 38};
constexpr Rgb kNearRidge{8, 3, 16};
constexpr Rgb kNearFoot{14, 6, 20};

FileBytes MakePalette() {
    PaletteBuilder palette;
    palette.Ramp(kShoreFirst, kShoreLast, {12, 6, 14}, {1, 0, 3});
    palette.Ramp(kPineFirst, kPineLast, {10, 6, 16}, {1, 2, 4});
    palette.Ramp(kRippleFirst, kRippleFirst + 2, {30, 20, 40}, {52, 40, 48});
    for (int level = 0; level <= kSkyLast - kSkyFirst; ++level) {
        palette.Set(kSkyFirst + level, SkyColour(level));
        palette.Set(kLakeSkyFirst + level, InWater(SkyColour(level)));
    }
    palette.Ramp(kSunFirst, kSunLast, kSunTop, kSunFoot);
    palette.Ramp(kGlitterFirst, kGlitterLast, InWater(kSunFoot), kSunTop);
    palette.Ramp(kFarFirst, kFarLast, kFarRidge, kFarFoot);
    palette.Ramp(kLakeFarFirst, kLakeFarLast, InWater(kFarRidge), InWater(kFarFoot));
    palette.Ramp(kNearFirst, kNearLast, kNearRidge, kNearFoot);
    palette.Ramp(kLakeNearFirst, kLakeNearLast, InWater(kNearRidge), InWater(kNearFoot));
    palette.Set(kBird, {6, 2, 10});
    palette.Set(kTitleGreen, {0, 50, 0});
    palette.Set(kLineGrey, {60, 60, 60});
    palette.Set(kStarWhite, {63, 63, 63});
    palette.Set(kLineRed, {48, 0, 0});
    return palette.Bytes();
}

int SkyEntry(int y) { return kSkyFirst + y * (kSkyLast - kSkyFirst) / (kHorizon - 1); }

void DrawSky() {
    for (int y = 0; y < kHorizon; ++y) FillBox(0, y, kScreenWidth - 1, y, SkyEntry(y));
}

// A disc shaded from top to bottom, sinking behind the far range: outlined and filled in
// its first colour, then each row recoloured.
void DrawSun() {
    const int reach = (213 * kSunRadius + 128) / 256;
    DrawDisc(kSunX, kSunY, static_cast<float>(kSunRadius), kSunFirst);
    ShadeRows(kSunX - kSunRadius, kSunY - reach, kSunX + kSunRadius, kSunY + reach, kSunFirst, kSunLast);
}

double FarRidge(int x) {
    return 80 + 7 * std::sin(x * 0.029 + 0.4) + 5 * std::sin(x * 0.071 + 1.3) + 2.5 * std::sin(x * 0.17 + 2.1);
}

double NearRidge(int x) {
    return 98 + 5 * std::sin(x * 0.041 + 2.6) + 3 * std::sin(x * 0.11 + 0.2) + 1.5 * std::sin(x * 0.23);
}

// A range of hills from its ridge down to the horizon, shaded ridge to foot.
void DrawRange(double (*ridge)(int), int first, int last) {
    for (int x = 0; x < kScreenWidth; ++x) {
        const int top = static_cast<int>(ridge(x));
        for (int y = top; y < kHorizon; ++y) {
            SetPixel(x, y, first + (y - top) * (last - first) / std::max(kHorizon - top, 1));
        }
    }
}

// The entry that shows, in the lake, what the given entry shows above it.
int Reflected(int entry, int y) {
    if (entry >= kSkyFirst && entry <= kSkyLast) return entry - kSkyFirst + kLakeSkyFirst;
    if (entry >= kSunFirst && entry <= kSunLast) return entry - kSunFirst + kGlitterFirst;
    if (entry >= kFarFirst && entry <= kFarLast) return entry - kFarFirst + kLakeFarFirst;
    if (entry >= kNearFirst && entry <= kNearLast) {
        return kLakeNearFirst + (entry - kNearFirst) * (kLakeNearLast - kLakeNearFirst) / (kNearLast - kNearFirst);
    }
    return SkyEntry(y) - kSkyFirst + kLakeSkyFirst;
}

// The lake mirrors everything above the horizon, each row shifted a little by the swell,
// down to where the lowest stretch of the shore covers it. The sun's image is broken by
// the ripples, and its light runs on towards the shore in streaks that widen as they near.
void DrawLake(int shoreHighest, int shoreLowest) {
    for (int y = kHorizon; y <= shoreLowest; ++y) {
        const int mirrored = 2 * kHorizon - 1 - y;
        const int swell = static_cast<int>(std::lround(1.6 * std::sin(y * 1.7)));
        for (int x = 0; x < kScreenWidth; ++x) {
            const int source = GetPixel(std::clamp(x + swell, 0, kScreenWidth - 1), mirrored);
            const bool rippleGap = source >= kSunFirst && source <= kSunLast && y % 3 == 0;
            SetPixel(x, y, rippleGap ? Reflected(kSkyLast, mirrored) : Reflected(source, mirrored));
        }
    }
    SeededRandom random(0x51D0u, 1664525u, 1013904223u, 12);
    const int sunInWater = 2 * kHorizon - 1 - static_cast<int>(FarRidge(kSunX));
    for (int y = sunInWater + 1; y < shoreHighest; y += 2) {
        const int depth = y - sunInWater;
        const int halfWidth = kSunRadius / 2 + depth;
        for (int dash = 0; dash < 3; ++dash) {
            const int left = kSunX - halfWidth + random.Next(2 * halfWidth);
            const int length = 2 + random.Next(6);
            const int shade = kGlitterLast - std::min(depth / 2, kGlitterLast - kGlitterFirst);
            FillBox(left, y, std::min(left + length, kSunX + halfWidth), y, shade);
        }
    }
    // A few cool glints on the open water.
    for (int glint = 0; glint < 40; ++glint) {
        const int y = kHorizon + 3 + random.Next(shoreHighest - kHorizon - 6);
        const int x = random.Next(kScreenWidth - 12);
        FillBox(x, y, x + 3 + random.Next(9), y, kRippleFirst + random.Next(3));
    }
}

double ShoreEdge(int x) { return 160 + 4 * std::sin(x * 0.045 + 0.8) + 2 * std::sin(x * 0.13 + 0.5); }

void DrawShore() {
    for (int x = 0; x < kScreenWidth; ++x) {
        const int top = static_cast<int>(ShoreEdge(x));
        for (int y = top; y < kScreenHeight; ++y) {
            SetPixel(x, y, kShoreFirst + std::min((y - top) / 2, kShoreLast - kShoreFirst));
        }
    }
    // Reeds, leaning a little, lighter than the ground behind them.
    SeededRandom random(0x7EEDu, 1103515245u, 12345u, 10);
    for (int reed = 0; reed < 140; ++reed) {
        const int x = random.Next(kScreenWidth);
        const int base = static_cast<int>(ShoreEdge(x)) + 2 + random.Next(6);
        const int height = 4 + random.Next(12);
        const int lean = random.Next(3) - 1;
        for (int step = 0; step < height; ++step) {
            SetPixel(x + lean * step / 5, base - step, kShoreFirst + random.Next(3));
        }
    }
}

// A pine: a trunk and tiers of branches, each tier a triangle wider than the one above.
void DrawPine(int centre, int height, int colour) {
    const int base = static_cast<int>(ShoreEdge(centre)) + 3;
    const int top = base - height;
    FillBox(centre - 1, base - height / 5, centre + 1, base, colour);
    constexpr int kTiers = 5;
    const int tierHeight = height * 4 / 5 / kTiers + 2;
    for (int tier = 0; tier < kTiers; ++tier) {
        const int tierTop = top + tier * (tierHeight - 2);
        const int widest = height / 9 + tier * height / 28;
        for (int row = 0; row < tierHeight; ++row) {
            const int halfWidth = widest * (row + 1) / tierHeight;
            FillBox(centre - halfWidth, tierTop + row, centre + halfWidth, tierTop + row, colour);
        }
    }
}

void DrawPines() {
    struct Pine {
        int centre, height, colour;
    };
    constexpr std::array<Pine, 7> kPines = {{{8, 72, kPineFirst + 4},
                                             {46, 64, kPineFirst + 3},
                                             {300, 70, kPineFirst + 4},
                                             {27, 96, kPineLast},
                                             {62, 54, kPineLast - 1},
                                             {282, 88, kPineLast},
                                             {313, 60, kPineLast - 1}}};
    for (const Pine& pine : kPines) DrawPine(pine.centre, pine.height, pine.colour);
}

void DrawBirds() {
    constexpr std::array<std::pair<int, int>, 4> kBirds = {{{160, 70}, {171, 66}, {178, 73}, {190, 62}}};
    for (const auto& [x, y] : kBirds) {
        for (int wing = 0; wing <= 3; ++wing) {
            SetPixel(x - wing, y - wing / 2, kBird);
            SetPixel(x + wing, y - wing / 2, kBird);
        }
    }
}

constexpr int kCaptionLeft = 12;
constexpr int kCaptionRight = 214;
constexpr int kCaptionBottom = 64;

// Stars only on the darker sky, and none among the caption lines.
void DrawStars() {
    SeededRandom random(0x57A2u, 1664525u, 1013904223u, 9);
    int placed = 0;
    while (placed < 64) {
        const int x = random.Next(kScreenWidth);
        const int y = random.Next(72);
        const int under = GetPixel(x, y);
        const bool inCaption = x < kCaptionRight && y < kCaptionBottom;
        if (inCaption || under < kSkyFirst || under > SkyEntry(60)) continue;
        SetPixel(x, y, kStarWhite);
        if (random.Next(7) == 0) {
            for (const auto& [dx, dy] : std::array<std::pair<int, int>, 4>{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}}) {
                SetPixel(x + dx, y + dy, kStarWhite);
            }
        }
        ++placed;
    }
}

void DrawCaption() {
    // A black drop shadow under each line, so it reads over the sky.
    DrawShadowedText(kCaptionLeft, 8, "ZAVRO VALLEY", kTitleGreen, kCaptionShadow, 2, 1);
    DrawShadowedText(kCaptionLeft, 30, "at the end of the day", kLineGrey, kCaptionShadow, 1, 1);
    DrawShadowedText(kCaptionLeft, 41, "when the stars come out", kStarWhite, kCaptionShadow, 1, 1);
    DrawShadowedText(kCaptionLeft, 52, "the picture goes to bed", kLineRed, kCaptionShadow, 1, 1);
}

FileBytes MakePicture() {
    BeginPicture();
    DrawSky();
    DrawSun();
    DrawRange(FarRidge, kFarFirst, kFarLast);
    DrawRange(NearRidge, kNearFirst, kNearLast);
    int shoreHighest = kScreenHeight;
    int shoreLowest = 0;
    for (int x = 0; x < kScreenWidth; ++x) {
        shoreHighest = std::min(shoreHighest, static_cast<int>(ShoreEdge(x)));
        shoreLowest = std::max(shoreLowest, static_cast<int>(ShoreEdge(x)));
    }
    DrawLake(shoreHighest, shoreLowest);
    DrawStars();
    DrawShore();
    DrawPines();
    DrawBirds();
    DrawCaption();
    return TakePicture();
}

const RecipeRegistration kPicture{"ZAVRO.006", MakePicture};
const RecipeRegistration kPalette{"ZAVRO.007", MakePalette};

}  // namespace
}  // namespace zavro::data
