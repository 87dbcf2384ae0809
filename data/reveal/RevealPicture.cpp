// The first picture, lit in two stages: the name in yellow with its half-bright depth, then
// a red line beneath with its half-bright shadow and horizon bars. It holds no other index,
// since every other one stays black throughout.

#include <string_view>

#include "data/PictureKit.h"
#include "video/Display.h"
#include "video/Drawing.h"

namespace zavro::data {
namespace {

constexpr int kYellow = 252;
constexpr int kHalfYellow = 144;
constexpr int kRed = 224;
constexpr int kHalfRed = 128;

// Text with a solid extrusion towards the lower right in the shade colour.
void DrawExtruded(int y, std::string_view text, int face, int depthColour, int scale, int depth) {
    const int left = CentredTextLeft(text, scale);
    for (int step = depth; step >= 1; --step) DrawText(left + step, y + step, text, depthColour, scale);
    DrawText(left, y, text, face, scale);
}

FileBytes MakePicture() {
    BeginPicture();
    DrawExtruded(30, "ZAVRO", kYellow, kHalfYellow, 7, 5);
    DrawExtruded(102, "EVERY COLOUR", kRed, kHalfRed, 2, 2);
    DrawExtruded(124, "WAITS ITS TURN", kRed, kHalfRed, 2, 2);
    // Bars that thin out towards the bottom, like a sunset seen through blinds.
    for (int bar = 0; bar < 6; ++bar) {
        const int y = 156 + bar * 7;
        FillBox(40 + bar * 8, y, 279 - bar * 8, y + 3 - bar / 2, bar % 2 == 0 ? kRed : kHalfRed);
    }
    return TakePicture();
}

const RecipeRegistration kPicture{"ZAVRO.005", MakePicture};

}  // namespace
}  // namespace zavro::data
