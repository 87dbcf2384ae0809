#pragma once

// Where the palette inspector's window goes on the desktop, and at what scale: beside the
// show's window, as large as the room there allows, so that it covers none of the picture.

#include <cstddef>

#include "host/present/PictureFit.h"

namespace zavro {

struct PanelPlacement {
    int scale = 1;
    // The window's top left corner on the desktop.
    int x = 0;
    int y = 0;
    bool operator==(const PanelPlacement&) const = default;
};

// The placement of a panel with a strip of `historyCapacity` retraces on a desktop whose usable
// area is `desktop`, beside the show's window `show`:
//   right of it where a panel at scale 1 fits there, else left of it, at the largest scale
//   that fits that side, up to 3;
//   where neither side has room, against the desktop's edge on the side with more room, at the
//   largest scale that fits in three fifths of the desktop's width and seven tenths of its
//   height, so most of the desktop stays the show's;
//   level with the show's window as far as the desktop's height allows.
PanelPlacement PlacePanel(const PictureRect& desktop, const PictureRect& show, std::size_t historyCapacity);

}  // namespace zavro
