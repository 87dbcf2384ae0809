#pragma once

// Which rows of a graphics picture a new frame changed, so that the window paints and sends
// the display only those: most of the show's frames change a part of the picture only.

#include <optional>

#include "port/Frame.h"

namespace zavro {

// Rows `first` to `last` of the picture; none when `last` is before `first`.
struct PictureRows {
    int first = 0;
    int last = -1;
    bool Empty() const { return last < first; }
};

// The rows of the picture that differ from `before` to `after` when both are graphics frames
// with the same palette: none when the picture is the same. Nothing when more than rows
// differ, the screen or the palette, so that the whole picture changes.
std::optional<PictureRows> ChangedPictureRows(const Frame& before, const Frame& after);

}  // namespace zavro
