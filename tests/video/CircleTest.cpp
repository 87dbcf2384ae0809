// Circles and arcs: the midpoint outline with its vertical aspect, the radius checks, and
// arcs limited by their positions along the outline, with radius lines to negative ends.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

#include "scenes/SineTable.h"
#include "tests/TestSupport.h"
#include "video/Display.h"
#include "video/Drawing.h"

namespace zavro {
namespace {

using Pixel = std::pair<int, int>;

// Scales a vertical offset by 213/256, with the added 128 rounding to nearest for nonnegative v: v
// = 15 gives 3323 / 256 = 12, and v = 20 gives 4388 / 256 = 17, the half heights the outline test
// expects.
int Scaled(int v) { return (213 * v + 128) / 256; }

struct WalkPoint {
    int x, y, position;
};

// The outline walk as the display's circle routine makes it: per step the eight points in
// their fixed order, each with its position along the outline (stretches of R steps).
std::vector<WalkPoint> OutlineWalk(int xc, int yc, int r) {
    // R is r / sqrt 2 rounded, the number of steps in one octant, so positions run from 0 to 8R; r
    // = 20 gives R = 14.
    const int R = static_cast<int>(std::nearbyint(r * 0.70710677));
    std::vector<WalkPoint> points;
    // Midpoint walk from the top of the first octant (x = 0, y = r) with decision value 1 - r.
    int x = 0, y = r, d = 1 - r;
    for (;;) {
        // Octants whose position grows with x start at an even multiple of 2R; their mirrors count
        // back from the next one, so positions rise counter-clockwise from 0 at the rightmost
        // point.
        const WalkPoint step[] = {
            {xc + y, yc - Scaled(x), x},          {xc - x, yc - Scaled(y), 2 * R + x},
            {xc - y, yc + Scaled(x), 4 * R + x},  {xc + x, yc + Scaled(y), 6 * R + x},
            {xc + x, yc - Scaled(y), 2 * R - x},  {xc - y, yc - Scaled(x), 4 * R - x},
            {xc - x, yc + Scaled(y), 6 * R - x},  {xc + y, yc + Scaled(x), 8 * R - x},
        };
        points.insert(points.end(), std::begin(step), std::end(step));
        // The break comes after the step is emitted, so the points where x meets y are kept, even
        // when they repeat.
        if (x >= y) break;
        const int oldX = x, oldY = y;
        if (d >= 0) {
            // Both updates use the old x and y, so the order of the two assignments to d does not
            // change the result.
            d = d - 2 * oldY + 2;
            y = oldY - 1;
        }
        d = d + 2 * oldX + 3;
        x = oldX + 1;
    }
    return points;
}

bool OnScreen(int x, int y) { return x >= 0 && x < 320 && y >= 0 && y < 200; }

// The set drops points emitted twice at octant seams; for r = 0 all eight coincide at the centre.
std::set<Pixel> FullCircle(int xc, int yc, int r) {
    std::set<Pixel> pixels;
    for (const WalkPoint& p : OutlineWalk(xc, yc, r)) {
        if (OnScreen(p.x, p.y)) pixels.insert({p.x, p.y});
    }
    return pixels;
}

// An angle's position along the outline of radius r.
int AnglePosition(float angle, int r) {
    // Only the magnitude sets the position; the sign only decides whether that end gets a radius
    // line.
    const double theta = std::fabs(static_cast<double>(angle));
    const int R = static_cast<int>(std::nearbyint(r * 0.70710677));
    // k is the octant of theta and m is k rounded up to even; for theta = 1.0 and r = 20, k = 1, m
    // = 2, cosine is used with s = -1, giving nearbyint(28 - 20 * 0.5403) = 17.
    const int k = static_cast<int>(theta * 4 / std::numbers::pi);
    const int m = (k + 1) / 2 * 2;
    const bool useSine = k % 4 == 0 || k % 4 == 3;
    const int s = k % 2 == 0 ? 1 : -1;
    const double f = std::fabs(useSine ? std::sin(theta) : std::cos(theta));
    return static_cast<int>(std::nearbyint(m * R + s * r * f));
}

struct ExpectedArc {
    std::set<Pixel> outline;
    std::vector<Pixel> lineStarts;  // outline points where radius lines begin
};

ExpectedArc ReferenceArc(int xc, int yc, int r, float start, float end) {
    const int ps = AnglePosition(start, r);
    const int pe = AnglePosition(end, r);
    // A negative end marks a radius line: its outline point is replaced by the line start and left
    // out of the outline.
    const bool startMarked = start < 0, endMarked = end < 0;
    bool startLine = false, endLine = false;
    ExpectedArc arc;
    for (const WalkPoint& p : OutlineWalk(xc, yc, r)) {
        bool atMark = false;
        if (startMarked && p.position == ps) {
            atMark = true;
            // Only the first walk point at a marked position becomes a line start, even if later
            // points share it.
            if (!startLine) arc.lineStarts.push_back({p.x, p.y});
            startLine = true;
        }
        if (endMarked && p.position == pe) {
            atMark = true;
            if (!endLine) arc.lineStarts.push_back({p.x, p.y});
            endLine = true;
        }
        if (atMark) continue;
        // When pe is below ps the arc wraps through position 0, as for 5.9 to 0.3, and the inside
        // is everything at or past ps or at or before pe.
        const bool inside = pe >= ps ? (p.position >= ps && p.position <= pe) : (p.position <= pe || p.position >= ps);
        if (inside && OnScreen(p.x, p.y)) arc.outline.insert({p.x, p.y});
    }
    return arc;
}

std::set<Pixel> PixelsOf(int color) {
    std::set<Pixel> pixels;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            if (GetPixel(x, y) == color) pixels.insert({x, y});
        }
    }
    return pixels;
}

// Whether (x, y) is within half a pixel, across the line's longer axis, of the straight line.
bool NearLine(Pixel p, Pixel a, Pixel b) {
    const int dx = b.first - a.first, dy = b.second - a.second;
    if (std::abs(dx) >= std::abs(dy)) {
        if (p.first < std::min(a.first, b.first) || p.first > std::max(a.first, b.first)) return false;
        // Here dx = 0 forces dy = 0 too, so the line is a single point.
        const double ideal = dx == 0 ? a.second : a.second + static_cast<double>(dy) * (p.first - a.first) / dx;
        return std::fabs(p.second - ideal) <= 0.5 + 1e-9;
    }
    if (p.second < std::min(a.second, b.second) || p.second > std::max(a.second, b.second)) return false;
    const double ideal = a.first + static_cast<double>(dx) * (p.second - a.second) / dy;
    return std::fabs(p.first - ideal) <= 0.5 + 1e-9;
}

class CircleTest : public testing::ShowTest {
protected:
    CircleTest() { SelectGraphicsScreen(); }

    // Checks three things: each expected outline pixel is drawn; for each line start, the centre
    // and the start are drawn and at least steps + 1 pixels lie on the line; and no drawn pixel
    // lies off both the outline and the lines.
    void ExpectArc(int xc, int yc, int r, float start, float end) {
        const ExpectedArc arc = ReferenceArc(xc, yc, r, start, end);
        DrawCircle(xc, yc, static_cast<float>(r), 5, start, end);
        const std::set<Pixel> drawn = PixelsOf(5);
        for (const Pixel& p : arc.outline) EXPECT_TRUE(drawn.count(p)) << p.first << "," << p.second;
        for (const Pixel& from : arc.lineStarts) {
            EXPECT_TRUE(drawn.count({xc, yc})) << "centre";
            // A line start off the screen skips the per-line checks, but the centre is still
            // required.
            if (!OnScreen(from.first, from.second)) continue;
            EXPECT_TRUE(drawn.count(from)) << "line start " << from.first << "," << from.second;
            // One pixel per step along the longer axis, all of it on the line.
            const int steps = std::max(std::abs(from.first - xc), std::abs(from.second - yc));
            int onLine = 0;
            for (const Pixel& p : drawn) onLine += NearLine(p, from, {xc, yc});
            // A line from (180, 100) to the centre (160, 100) has 20 steps and needs at least 21
            // pixels on it.
            EXPECT_GE(onLine, steps + 1) << "line from " << from.first << "," << from.second;
        }
        for (const Pixel& p : drawn) {
            bool explained = arc.outline.count(p) > 0;
            for (const Pixel& from : arc.lineStarts) explained = explained || NearLine(p, from, {xc, yc});
            EXPECT_TRUE(explained) << "stray pixel " << p.first << "," << p.second;
        }
    }
};

TEST_F(CircleTest, TheOutlineIsTheMidpointWalkWithVerticalOffsetsScaled) {
    struct Case {
        int xc, yc, r;
        int halfHeight;
    };
    for (const Case c : {Case{160, 100, 15, 12}, Case{160, 100, 20, 17}, Case{100, 100, 1, 1},
                         Case{50, 60, 40, 33}, Case{3, 197, 9, 7}, Case{160, 100, 0, 0}}) {
        SelectTextScreen();
        SelectGraphicsScreen();
        DrawCircle(c.xc, c.yc, static_cast<float>(c.r), 14);
        const std::set<Pixel> drawn = PixelsOf(14);
        EXPECT_EQ(drawn, FullCircle(c.xc, c.yc, c.r)) << c.r;
        // The drawn extents, on every side the screen does not cut off.
        ASSERT_FALSE(drawn.empty()) << c.r;
        int left = 320, right = -1, top = 200, bottom = -1;
        for (const auto& [x, y] : drawn) {
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
        // The width is only checked when both side points are on the screen, so the case at (3,
        // 197) skips it, since 3 - 9 = -6.
        if (OnScreen(c.xc - c.r, c.yc) && OnScreen(c.xc + c.r, c.yc)) {
            EXPECT_EQ(right - left + 1, 2 * c.r + 1) << c.r;
        }
        // halfHeight is Scaled(r), for example 7 for r = 9; the case at y 197 checks only the top,
        // as 197 + 7 is off the screen.
        if (OnScreen(c.xc, c.yc - c.halfHeight)) {
            EXPECT_EQ(c.yc - top, c.halfHeight) << c.r;
        }
        if (OnScreen(c.xc, c.yc + c.halfHeight)) {
            EXPECT_EQ(bottom - c.yc, c.halfHeight) << c.r;
        }
    }
}

TEST_F(CircleTest, TheRadiusIsRoundedHalvesToEven) {
    struct Case {
        float radius;
        int r;
    };
    // Halves go to the even neighbour: 14.5 and 2.5 round down, 15.5 rounds up, and 0.5 gives
    // radius 0, a single pixel.
    for (const Case c : {Case{14.5f, 14}, Case{15.5f, 16}, Case{2.5f, 2}, Case{0.5f, 0}, Case{7.49f, 7},
                         Case{7.51f, 8}}) {
        SelectTextScreen();
        SelectGraphicsScreen();
        DrawCircle(160, 100, c.radius, 3);
        EXPECT_EQ(PixelsOf(3), FullCircle(160, 100, c.r)) << c.radius;
    }
}

TEST_F(CircleTest, ANegativeRadiusIsIllegalAndAHugeOneAnOverflow) {
    struct Case {
        float radius;
        int status;
    };
    // Status 5 for negative radii and 6 for radii too large; 32767.5 rounds to the even 32768 and
    // overflows, while 32767 below is accepted.
    for (const Case c : {Case{-1.0f, 5}, Case{-0.6f, 5}, Case{-500.0f, 5}, Case{32768.0f, 6}, Case{32767.5f, 6},
                         Case{1e9f, 6}}) {
        SelectGraphicsScreen();
        EXPECT_EQ(ExitStatusOf([&] { DrawCircle(160, 100, c.radius, 1); }), c.status) << c.radius;
    }
    SelectGraphicsScreen();
    DrawCircle(160, 100, 32767.0f, 1);  // the largest radius is allowed, all of it off the screen
    EXPECT_TRUE(PixelsOf(1).empty());
}

TEST_F(CircleTest, AnArcAngleBeyondAFullTurnIsIllegal) {
    // An end beyond 2 pi in magnitude is illegal at either end; 6.3 is just over.
    for (const auto& [start, end] : std::vector<std::pair<float, float>>{{6.3f, 1.0f}, {1.0f, -6.3f}, {7.0f, 7.0f}}) {
        SelectGraphicsScreen();
        EXPECT_EQ(ExitStatusOf([&] { DrawCircle(160, 100, 20, 1, start, end); }), 5) << start << " " << end;
    }
    SelectGraphicsScreen();
    // Exactly 2 pi is accepted and draws the same pixels as a full circle.
    DrawCircle(160, 100, 20, 1, 0.0f, static_cast<float>(2 * std::numbers::pi));
    EXPECT_EQ(PixelsOf(1), FullCircle(160, 100, 20));
}

TEST_F(CircleTest, ArcsRunCounterClockwiseBetweenTheirPositions) {
    const float quarter = static_cast<float>(std::numbers::pi / 2);
    struct Case {
        float start, end;
    };
    // Equal ends like 2.5 and 2.5 give a single position; 5.9 to 0.3 wraps through position 0.
    for (const Case c : {Case{0.0f, quarter}, Case{3 * quarter, quarter}, Case{1.0f, 2.0f}, Case{5.9f, 0.3f},
                         Case{2.5f, 2.5f}}) {
        SelectTextScreen();
        SelectGraphicsScreen();
        ExpectArc(160, 100, 20, c.start, c.end);
    }

    // The quarter from 0 to pi/2 lies top right; from 3 pi/2 to pi/2 it is the right half.
    SelectTextScreen();
    SelectGraphicsScreen();
    DrawCircle(160, 100, 20, 5, 0.0f, quarter);
    for (const auto& [x, y] : PixelsOf(5)) {
        EXPECT_GE(x, 160);
        EXPECT_LE(y, 100);
    }
    // For r = 20, (180, 100) is position 0 and (160, 83) the top, as 100 - Scaled(20) = 83.
    EXPECT_EQ(GetPixel(180, 100), 5);
    EXPECT_EQ(GetPixel(160, 83), 5);
    SelectTextScreen();
    SelectGraphicsScreen();
    DrawCircle(160, 100, 20, 5, 3 * quarter, quarter);
    for (const auto& [x, y] : PixelsOf(5)) EXPECT_GE(x, 160);
    EXPECT_EQ(GetPixel(160, 117), 5);
    EXPECT_EQ(GetPixel(160, 83), 5);
}

TEST_F(CircleTest, NegativeAnglesCutAWedgeOpeningToTheRight) {
    for (const std::int16_t degrees : {std::int16_t{40}, std::int16_t{5}}) {
        // Both ends negative: the arc runs from a to 2 pi - a around the left, with radius lines
        // at both ends and a mouth left open around angle 0.
        const float a = AngleToRadians(degrees);
        const float fullTurn = static_cast<float>(2 * std::numbers::pi);
        SelectTextScreen();
        SelectGraphicsScreen();
        ExpectArc(160, 130, 20, -a, -(fullTurn - a));

        SelectTextScreen();
        SelectGraphicsScreen();
        DrawCircle(160, 130, 20, 9, -a, -(fullTurn - a));
        EXPECT_EQ(GetPixel(140, 130), 9) << degrees;  // the left side of the outline
        EXPECT_EQ(GetPixel(160, 130), 9) << degrees;  // the centre, where both lines meet
        EXPECT_EQ(GetPixel(180, 130), 0) << degrees;  // the mouth at angle 0 is open
        EXPECT_EQ(GetPixel(170, 130), 0) << degrees;
        // Both radius lines: one up and one down to the right of the centre.
        int above = 0, below = 0;
        for (const auto& [x, y] : PixelsOf(9)) {
            // Counts pixels in columns 164 to 174 within 8 rows of row 130, excluding row 130
            // itself, split by side.
            if (x > 163 && x < 175 && y != 130 && std::abs(y - 130) <= 8) ++(y < 130 ? above : below);
        }
        EXPECT_GT(above, 0) << degrees;
        EXPECT_GT(below, 0) << degrees;
        // A flood fill from inside the disc stays inside it: the wedge is closed.
        FloodFill(150, 130, 9, 9);
        EXPECT_EQ(GetPixel(180, 130), 0) << degrees;
        EXPECT_EQ(GetPixel(200, 130), 0) << degrees;
        EXPECT_EQ(GetPixel(150, 130), 9) << degrees;
    }
}

TEST_F(CircleTest, OnlyANegativeEndGetsARadiusLine) {
    // Only the start is negative here, so one radius line; the next call negates only the end.
    ExpectArc(160, 100, 30, -1.0f, 2.0f);
    SelectTextScreen();
    SelectGraphicsScreen();
    ExpectArc(160, 100, 30, 1.0f, -2.0f);
    SelectTextScreen();
    SelectGraphicsScreen();
    // At (10, 10) with radius 30 some outline points and line starts fall off the screen and are
    // skipped by ExpectArc.
    ExpectArc(10, 10, 30, -4.0f, -0.5f);  // partly off the screen
}

}  // namespace
}  // namespace zavro
