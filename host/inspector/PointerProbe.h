#pragma once

// What lies under the mouse pointer on the show's picture.

#include <cstdint>
#include <optional>

#include "port/Frame.h"

namespace zavro {

struct PointerProbe {
    // The pixel, in the picture RenderFrame draws of the frame (320 x 200 graphics, 720 x 400 text).
    int x = 0;
    int y = 0;
    // The DAC entry that pixel is drawn with.
    std::uint8_t entry = 0;
    bool operator==(const PointerProbe&) const = default;
};

// The probe of pixel (x, y) of the frame's picture; nothing for a pixel off the picture.
std::optional<PointerProbe> ProbeAt(const Frame& frame, int x, int y);

}  // namespace zavro
