#pragma once

#include <cstdint>

#include "port/Frame.h"

namespace zavro {

// The modelled display as a host sees it: a snapshot on demand, and counters that tell a
// host whether anything changed since it last looked, so an unchanged display costs nothing.
class FrameSource {
public:
    virtual ~FrameSource() = default;

    // The display as it would be scanned out now.
    virtual void CaptureFrame(Frame& frame) const = 0;

    // Grows with every change to what the display shows (screen, cells, pixels, DAC).
    virtual std::uint64_t DisplayChangeCount() const = 0;

    // Grows with every change to video memory alone; a recorder can reuse work for frames
    // that share it.
    virtual std::uint64_t VideoMemoryChangeCount() const = 0;
};

}  // namespace zavro
