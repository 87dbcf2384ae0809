#pragma once

// Which rows of a graphics picture a new frame changed, so that the window paints and sends
// the display only those: many of the show's frames change a part of the picture only, or
// colours that only a part of it shows.

#include <optional>

#include "port/Frame.h"

namespace zavro {

// Rows `first` to `last` of the picture; none when `last` is before `first`.
struct PictureRows {
    int first = 0;
    int last = -1;
    bool Empty() const { return last < first; }
};

// The rows of the picture that look different from `before` to `after` when both are graphics
// frames: those whose indices changed or that show a colour the palette changed; none when the
// picture looks the same. Nothing when the screen is not graphics in both.
std::optional<PictureRows> ChangedPictureRows(const Frame& before, const Frame& after);

}  // namespace zavro
