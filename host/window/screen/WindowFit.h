#pragma once

// Where the window goes and how large it is, from the part of the desktop that windows may
// use (without panels and docks).

#include <optional>

#include "host/window/screen/ScreenOptions.h"

namespace zavro {

struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const ScreenArea&) const = default;
};

// What the window manager adds around the window's inside: title bar and borders.
struct WindowBorders {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

// The 4:3 size of a VGA monitor's picture, which the default window is a whole multiple of.
inline constexpr PixelSize kPictureUnit{320, 240};
// The default window grows to three times that at most: larger is the full screen's job.
inline constexpr int kLargestDefaultMultiple = 3;

// The window's inside: `requested` when the user chose a size, else the largest whole multiple
// of kPictureUnit (at most kLargestDefaultMultiple, at least 1) that fits `usable` with the
// borders around it. Placed so that the window with its borders is centred in `usable`; one
// larger than `usable` starts at its top left corner, so its title bar stays in reach.
ScreenArea FitWindow(const ScreenArea& usable, const WindowBorders& borders, const std::optional<PixelSize>& requested);

}  // namespace zavro
