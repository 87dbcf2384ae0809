/*
 * Pairs DacEntryAt's entry with the pixel's coordinates; a pixel without an entry gives no probe.
 */
#include "host/inspector/PointerProbe.h"

#include "host/present/FrameRenderer.h"

namespace zavro {

std::optional<PointerProbe> ProbeAt(const Frame& frame, int x, int y) {
    const std::optional<std::uint8_t> entry = DacEntryAt(frame, x, y);
    if (!entry) return std::nullopt;
    return PointerProbe{x, y, *entry};
}

}  // namespace zavro
