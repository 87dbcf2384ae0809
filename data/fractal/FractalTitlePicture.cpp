// The fractal's title card: the whole Mandelbrot set in green with a grey halo of slow
// escapes, the title in white, and last, in red, the frame of the part the scene then draws.
// Only 16, 146, 219 and 128 are used.

#include <complex>

#include "data/PictureKit.h"
#include "video/Display.h"
#include "video/Drawing.h"

namespace zavro::data {
namespace {

constexpr int kSet = 16;
constexpr int kHalo = 146;
constexpr int kTitle = 219;
constexpr int kRed = 128;

// Where the set's picture sits: the point -0.75 + 0i at (kCentreX, kCentreY), one unit
// kUnitX columns wide and kUnitY rows high (the screen's pixels are taller than wide).
constexpr int kCentreX = 160;
constexpr int kCentreY = 106;
constexpr double kUnitX = 72.0;
constexpr double kUnitY = kUnitX * 213.0 / 256.0;
constexpr double kCentreReal = -0.75;
constexpr int kPasses = 200;

int ColumnOf(double real) { return kCentreX + static_cast<int>((real - kCentreReal) * kUnitX); }
int RowOf(double imaginary) { return kCentreY - static_cast<int>(imaginary * kUnitY); }

// The pass in which the point escapes, or kPasses when it stays.
int EscapePass(std::complex<double> c) {
    std::complex<double> z = 0;
    for (int pass = 0; pass < kPasses; ++pass) {
        z = z * z + c;
        if (std::norm(z) > 4.0) return pass;
    }
    return kPasses;
}

void DrawSet() {
    for (int y = 30; y < 182; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            const std::complex<double> c(kCentreReal + (x - kCentreX) / kUnitX, (kCentreY - y) / kUnitY);
            const int pass = EscapePass(c);
            if (pass == kPasses) {
                SetPixel(x, y, kSet);
            } else if (pass >= 12 || (pass >= 6 && (x + y) % 2 == 0)) {
                SetPixel(x, y, kHalo);
            }
        }
    }
}

// The part of the plane the scene computes: real -1.6 to -0.962, imaginary -0.198 to
// 0.002, mirrored about the axis.
void DrawZoomFrame() {
    const int left = ColumnOf(-1.6) - 2, right = ColumnOf(-0.962) + 2;
    const int top = RowOf(0.198) - 2, bottom = RowOf(-0.198) + 2;
    DrawFrame(left, top, right, bottom, kRed);
    DrawText(left - 36, top - 10, "zoom", kRed);
}

FileBytes MakePicture() {
    BeginPicture();
    DrawSet();
    DrawZoomFrame();
    DrawTextCentred(10, "INSIDE THE SET", kTitle, 2);
    DrawTextCentred(186, "z = z\xFD + c, whole numbers only", kHalo);
    return TakePicture();
}

const RecipeRegistration kPicture{"ZAVRO.015", MakePicture};

}  // namespace
}  // namespace zavro::data
