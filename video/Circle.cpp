/*
 * Draws circles and arcs into video memory with a midpoint walk over one octant, mirrored into
 * eight points per step and squashed vertically by ScaleVertical. For an arc, each point of the
 * outline gets a position counted counter-clockwise from angle 0 in eight stretches of about
 * R·0.707 steps. EndAt turns the start and end angles into such positions, and Walk plots only the
 * points whose position Arc::Includes. A negative angle marks its end for a line to the centre,
 * drawn the first time the walk meets that position. Points off the screen are skipped rather than
 * refused.
 */
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "video/Display.h"
#include "video/Machine.h"
#include "video/Drawing.h"
#include "video/RuntimeError.h"

namespace zavro {
namespace {

// Pixels of the 320 x 200 screen are taller than wide: vertical extents are scaled by
// 213/256 so that circles look round on a 4:3 monitor.
int ScaleVertical(int value) { return (213 * value + 128) / 256; }

// Floating-point values become integers by rounding halves to even.
int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

struct ArcEnd {
    int position = 0;
    bool radiusLine = false;  // the end was given negative: draw the line to the centre
    // Mirrored points can share a position, 2·stretch + 0 and 2·stretch − 0 for instance, so this
    // flag makes sure the line to the centre is drawn only once.
    bool lineDrawn = false;
};

struct Arc {
    ArcEnd start;
    ArcEnd end;
    bool wraps = false;  // the arc passes through angle 0

    // Both ends are included. With start 50 and end 10 the arc wraps, and it takes positions 0 to
    // 10 and 50 upwards.
    bool Includes(int position) const {
        if (!wraps) return position >= start.position && position <= end.position;
        return position <= end.position || position >= start.position;
    }
};

void PlotClipped(int x, int y, int color) {
    if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight) {
        // Only the low byte of the colour is stored.
        TheMachine().VideoMemory[static_cast<std::size_t>(y * kScreenWidth + x)] = static_cast<std::uint8_t>(color & 0xFF);
    }
}

// A Bresenham line with one error term for all directions: both end points are plotted, and each
// pixel is clipped on its own.
void DrawLine(int x0, int y0, int x1, int y1, int color) {
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int stepX = x0 < x1 ? 1 : -1;
    const int stepY = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        PlotClipped(x0, y0, color);
        if (x0 == x1 && y0 == y1) return;
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            x0 += stepX;
        }
        if (doubled <= dx) {
            error += dx;
            y0 += stepY;
        }
    }
}

// The radius must round to 0..32767.
int CheckedRadius(float radius) {
    // The radius is rounded half to even, so 32767.5 becomes 32768 and overflows, NaN also counts
    // as overflow, -0.4 rounds to a radius of 0, and -0.6 rounds to -1 and is refused.
    const double rounded = std::nearbyint(static_cast<double>(radius));
    if (std::isnan(rounded) || rounded >= 32768.0) FatalRuntimeError(kOverflow);
    if (rounded < 0) FatalRuntimeError(kIllegalFunctionCall);
    return static_cast<int>(rounded);
}

// Where along the outline an angle falls: the outline is measured in eight stretches of
// R steps, counter-clockwise from angle 0.
ArcEnd EndAt(float angle, int radius, int stretch) {
    ArcEnd end;
    float magnitude = angle;
    if (angle < 0) {
        magnitude = -angle;
        end.radiusLine = true;
    }
    // The negated test also refuses NaN. An angle of -0.0 is not below zero, so it draws no line
    // to the centre.
    if (!(magnitude <= static_cast<float>(2 * std::numbers::pi))) FatalRuntimeError(kIllegalFunctionCall);
    const double theta = magnitude;
    // theta·4/π chooses the octant, and exactly 2π would give 8, which is why there is a ninth
    // rule: 8 stretches plus R·|sin θ| ≈ 0.
    const int octant = std::min(static_cast<int>(theta * 4 / std::numbers::pi), 8);
    struct Rule {
        int stretches;
        bool useSine;
        int sign;
    };
    constexpr std::array<Rule, 9> kRules = {{{0, true, +1},
                                             {2, false, -1},
                                             {2, false, +1},
                                             {4, true, -1},
                                             {4, true, +1},
                                             {6, false, -1},
                                             {6, false, +1},
                                             {8, true, -1},
                                             {8, true, +1}}};
    const Rule& rule = kRules[static_cast<std::size_t>(octant)];
    const double along = std::abs(rule.useSine ? std::sin(theta) : std::cos(theta));
    // Example: radius 100 gives a stretch of 71, and angle π/2 gives 2·71 ± 100·|cos| ≈ 142. That
    // is the position Walk gives the top point (xc, yc − 83) at x = 0.
    end.position = RoundHalfEven(rule.stretches * stretch + rule.sign * radius * along);
    return end;
}

void Walk(int xc, int yc, int radius, int color, Arc* arc) {
    // DrawCircle works out the stretch with the same formula, so the positions of the arc ends
    // line up with the positions of the walk.
    const int stretch = RoundHalfEven(radius * 0.70710677);
    int x = 0;
    int y = radius;
    int decision = 1 - radius;
    for (;;) {
        // The eight symmetric points of this step, in the order their arc positions are
        // checked, with those positions.
        const std::array<std::array<int, 3>, 8> points = {{
            {xc + y, yc - ScaleVertical(x), x},
            {xc - x, yc - ScaleVertical(y), 2 * stretch + x},
            {xc - y, yc + ScaleVertical(x), 4 * stretch + x},
            {xc + x, yc + ScaleVertical(y), 6 * stretch + x},
            {xc + x, yc - ScaleVertical(y), 2 * stretch - x},
            {xc - y, yc - ScaleVertical(x), 4 * stretch - x},
            {xc - x, yc + ScaleVertical(y), 6 * stretch - x},
            {xc + y, yc + ScaleVertical(x), 8 * stretch - x},
        }};
        // At x = 0 the first point is the rightmost one, at position 0, and the positions grow
        // counter-clockwise through the eight mirrored points.
        for (const auto& [px, py, position] : points) {
            if (arc == nullptr) {
                PlotClipped(px, py, color);
                continue;
            }
            bool atMarkedEnd = false;
            for (ArcEnd* end : {&arc->start, &arc->end}) {
                if (!end->radiusLine || end->position != position) continue;
                atMarkedEnd = true;
                if (!end->lineDrawn) {
                    end->lineDrawn = true;
                    DrawLine(px, py, xc, yc, color);
                }
            }
            // A point at a marked end is left to the line, which starts at that very pixel.
            if (!atMarkedEnd && arc->Includes(position)) PlotClipped(px, py, color);
        }
        // The walk stops once x reaches y, after the points on the diagonal are plotted. A radius
        // of 0 plots only the centre, then stops.
        if (x >= y) break;
        if (decision >= 0) {
            decision -= 2 * y - 2;
            --y;
        }
        decision += 2 * x + 3;
        ++x;
    }
    // One change is counted per circle, after all of its pixels and lines.
    NoteVideoMemoryChange();
}

}  // namespace

void DrawCircle(int x, int y, float radius, int color) {
    RequireGraphicsScreen();
    Walk(x, y, CheckedRadius(radius), color, nullptr);
}

void DrawCircle(int x, int y, float radius, int color, float start, float end) {
    RequireGraphicsScreen();
    const int r = CheckedRadius(radius);
    const int stretch = RoundHalfEven(r * 0.70710677);
    Arc arc{EndAt(start, r, stretch), EndAt(end, r, stretch)};
    // When start and end are equal the arc does not wrap and covers only that one position.
    arc.wraps = arc.end.position < arc.start.position;
    Walk(x, y, r, color, &arc);
}

}  // namespace zavro
