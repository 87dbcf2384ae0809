/*
 * Formats the pointer readout's text lines: the pointer's position, then the entry's index in
 * decimal and hex, and its DAC components as stored and as ExpandComponent widens them.
 */
#include "host/inspector/PaletteWords.h"

#include <cstdio>

#include "host/present/FrameRenderer.h"

namespace zavro {
namespace {

std::string Components(const Frame& frame, int entry, bool expanded) {
    std::string text;
    for (int channel = 0; channel < 3; ++channel) {
        const std::uint8_t component = frame.dac[static_cast<std::size_t>(entry * 3 + channel)];
        // The component is promoted to an integer, so it prints as digits rather than as a
        // character.
        text += ' ' + std::to_string(expanded ? ExpandComponent(component) : component);
    }
    return text;
}

}  // namespace

std::array<std::string, 3> EntryLines(const Frame& frame, int entry) {
    char hex[8];
    // The mask keeps two hex digits, 255 giving "FF"; the 8-byte buffer holds them and the
    // terminator.
    std::snprintf(hex, sizeof hex, "%02X", entry & 0xFF);
    return {"index " + std::to_string(entry) + " (" + hex + ")", "6-bit" + Components(frame, entry, false),
            "8-bit" + Components(frame, entry, true)};
}

std::array<std::string, 4> ProbeLines(const Frame& frame, const PointerProbe& probe) {
    const auto entry = EntryLines(frame, probe.entry);
    return {"x " + std::to_string(probe.x) + " y " + std::to_string(probe.y), entry[0], entry[1], entry[2]};
}

}  // namespace zavro
