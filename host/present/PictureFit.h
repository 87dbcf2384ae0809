#pragma once

// Where the display's picture goes in a window of a given size, and how it is scaled there.
// Pure arithmetic, so that every window size can be checked without a window.

#include <optional>
#include <string_view>

namespace zavro {

// How the picture is scaled up to the window.
//   Sharp:   the largest whole factor in each direction, then one linear step for the
//            fractional rest, so every source pixel gets the same size and an edge blurs by at
//            most one window pixel.
//   Integer: whole factors only, as near the monitor's 4:3 shape as whole factors come,
//            letterboxed.
//   Nearest: each window pixel takes the source pixel it falls on; pixels come out one
//            window pixel larger or smaller than their neighbours.
enum class Scaling { Sharp, Integer, Nearest };

// "sharp", "integer" or "nearest"; nothing for anything else.
std::optional<Scaling> ScalingNamed(std::string_view name);

struct PictureRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PictureRect&) const = default;
};

struct PictureFit {
    // The picture's rectangle in the window; the rest of the window is black.
    PictureRect area;
    // The whole factor each source pixel is repeated by before the rest of the way to `area`.
    int wholeX = 1;
    int wholeY = 1;
    bool operator==(const PictureFit&) const = default;
};

// The largest rectangle of the monitor's 4:3 shape that fits the window, centred.
PictureRect FourToThreeArea(int windowWidth, int windowHeight);

// The fit of a `sourceWidth` x `sourceHeight` picture, shown at 4:3, in the window. In a window
// too small for even one window pixel per source pixel, every mode shrinks to the 4:3 area.
PictureFit FitPicture(int sourceWidth, int sourceHeight, int windowWidth, int windowHeight, Scaling scaling);

struct SourcePixel {
    int x = 0;
    int y = 0;
    bool operator==(const SourcePixel&) const = default;
};

// The pixel of a `sourceWidth` x `sourceHeight` picture shown in `area` that the window's point
// (x, y) falls on; nothing for a point off the picture.
std::optional<SourcePixel> SourcePixelAt(const PictureRect& area, int sourceWidth, int sourceHeight, int x, int y);

}  // namespace zavro
