// A night landscape whose empty sky the scene fills with 3000 stars. The hills are green
// until the stars come, then the grey ramp turns them into a dark silhouette; the wish in
// 128 rises red last. Only 16, 146, 219 and 128 are used.

#include <cmath>

#include "data/PictureKit.h"
#include "video/Display.h"
#include "video/Drawing.h"

namespace zavro::data {
namespace {

constexpr int kHills = 16;
constexpr int kMoon = 146;
constexpr int kBright = 219;
constexpr int kWish = 128;

// Two layers of rolling hills from a sum of slow waves; the sky above them stays empty.
void DrawHills() {
    for (int x = 0; x < kScreenWidth; ++x) {
        const double far = 160 + 9 * std::sin(x / 37.0) + 5 * std::sin(x / 13.0 + 1.0);
        const double near = 178 + 8 * std::sin(x / 29.0 + 2.0) + 3 * std::sin(x / 7.0);
        FillBox(x, static_cast<int>(far), x, kScreenHeight - 1, kHills);
        FillBox(x, static_cast<int>(near), x, kScreenHeight - 1, kMoon);
        FillBox(x, static_cast<int>(near) + 2, x, kScreenHeight - 1, kHills);
    }
}

// Whether (x, y) lies in the disc of `radius` around (cx, cy), drawn with the screen's
// aspect as the circle routine draws it: 213 rows for every 256 columns.
bool InDisc(int x, int y, int cx, int cy, int radius) {
    const double dx = x - cx;
    const double dy = (y - cy) * 256.0 / 213.0;
    return dx * dx + dy * dy <= radius * radius;
}

// A crescent: the moon's disc with a disc of sky cut out of it, and a bright rim on the
// lit side.
void DrawMoon() {
    constexpr int kX = 258, kY = 44, kRadius = 22;
    for (int y = kY - kRadius; y <= kY + kRadius; ++y) {
        for (int x = kX - kRadius; x <= kX + kRadius; ++x) {
            if (InDisc(x, y, kX, kY, kRadius) && !InDisc(x, y, kX - 10, kY - 5, kRadius - 2)) SetPixel(x, y, kMoon);
        }
    }
    DrawCircle(kX, kY, kRadius, kBright, 4.4f, 6.2f);
}

FileBytes MakePicture() {
    BeginPicture();
    DrawHills();
    DrawMoon();
    DrawText(16, 16, "COUNT THE STARS", kBright, 2);
    DrawTextCentred(98, "MAKE A WISH", kWish, 3);
    return TakePicture();
}

const RecipeRegistration kPicture{"ZAVRO.013", MakePicture};

}  // namespace
}  // namespace zavro::data
