#pragma once

// How the page draws a frame: through its DAC or in the index view's false colours, and
// with one DAC entry picked out, its pixels in full colour and the rest dimmed.

#include <cstdint>
#include <optional>

#include "host/present/PaletteLookup.h"
#include "port/Frame.h"

namespace zavro {

struct PageView {
    bool indexColors = false;
    std::optional<std::uint8_t> highlight;
    bool operator==(const PageView&) const = default;
};

// The colours the frame's pixels are drawn with under `view`; the DAC's for the plain view.
ColorTable ViewColors(const Frame& frame, const PageView& view);

}  // namespace zavro
