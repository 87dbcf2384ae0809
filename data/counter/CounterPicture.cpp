// The counter's stage: a clock face with its hands still dark, and a panel whose two text
// rows (19 and 20) the scene prints the count and the time into. Only 16, 146, 219 and 128
// are used; 128 (the hands and the time label) lights just before the time appears.

#include <cmath>
#include <numbers>

#include "data/PictureKit.h"
#include "video/Display.h"
#include "video/Drawing.h"

namespace zavro::data {
namespace {

constexpr int kGreen = 16;
constexpr int kGrey = 146;
constexpr int kWhite = 219;
constexpr int kLateWhite = 128;

constexpr int kClockX = 160;
constexpr int kClockY = 80;
constexpr int kRimRadius = 46;
// The screen's pixels are taller than wide: vertical distances shrink by 213/256, as the
// circle routine draws them.
constexpr double kAspect = 213.0 / 256.0;

// A line as a trail of square brushes.
void DrawThickLine(double x0, double y0, double x1, double y1, int width, int color) {
    const int steps = static_cast<int>(std::ceil(std::hypot(x1 - x0, y1 - y0)));
    for (int step = 0; step <= steps; ++step) {
        const double t = steps == 0 ? 0.0 : static_cast<double>(step) / steps;
        const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t)) - width / 2;
        const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t)) - width / 2;
        FillBox(x, y, x + width - 1, y + width - 1, color);
    }
}

// A point at `radius` from the clock's centre, `hour` (0..12) round the dial from the top.
void DialPoint(double hour, double radius, double& x, double& y) {
    const double angle = hour / 12.0 * 2.0 * std::numbers::pi;
    x = kClockX + radius * std::sin(angle);
    y = kClockY - radius * std::cos(angle) * kAspect;
}

void DrawHand(double hour, double length, int width) {
    double x = 0, y = 0;
    DialPoint(hour, length, x, y);
    DrawThickLine(kClockX, kClockY, x, y, width, kLateWhite);
}

void DrawClock() {
    for (int radius = kRimRadius - 2; radius <= kRimRadius + 1; ++radius) {
        DrawCircle(kClockX, kClockY, static_cast<float>(radius), kGreen);
    }
    for (int hour = 0; hour < 12; ++hour) {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        const double inner = hour % 3 == 0 ? 33.0 : 37.0;
        DialPoint(hour, inner, x0, y0);
        DialPoint(hour, 41.0, x1, y1);
        DrawThickLine(x0, y0, x1, y1, hour % 3 == 0 ? 3 : 2, kGrey);
    }
    // Ten past ten, the hour the clock makers show.
    DrawHand(10.0 + 10.0 / 60.0, 22.0, 3);
    DrawHand(2.0, 32.0, 2);
    FillBox(kClockX - 2, kClockY - 1, kClockX + 2, kClockY + 1, kWhite);
}

// The panel frames text rows 19 and 20 (pixel rows 144 to 159); its inside stays 0, as the
// printed cells are.
void DrawPanel() {
    constexpr int kLeft = 60, kRight = 259, kTop = 137, kBottom = 166;
    for (const int inset : {0, 2}) DrawFrame(kLeft + inset, kTop + inset, kRight - inset, kBottom - inset, kGreen);
    DrawText(72, 144, "COUNT", kGrey);
    DrawText(192, 144, "of 500", kGrey);
    DrawText(72, 152, "TIME", kLateWhite);
}

FileBytes MakePicture() {
    BeginPicture();
    DrawShadowedText(8, 8, "ONE TO FIVE HUNDRED", kWhite, kGrey, 2, 1);
    DrawClock();
    DrawPanel();
    DrawTextCentred(180, "one number every two retraces", kGrey);
    return TakePicture();
}

const RecipeRegistration kPicture{"ZAVRO.012", MakePicture};

}  // namespace
}  // namespace zavro::data
