#pragma once

// The palette inspector's words, the same in the window's panel and on the page: a DAC entry as
// its index and its colour, and the pixel under the pointer as its place and its entry.

#include <array>
#include <string>

#include "host/inspector/PointerProbe.h"
#include "port/Frame.h"

namespace zavro {

// "index 202 (CA)", "6-bit 63 21 0", "8-bit 255 85 0": entry `entry` of the frame's DAC, its
// components as the DAC holds them and as a screen shows them.
std::array<std::string, 3> EntryLines(const Frame& frame, int entry);

// "x 160 y 100", then the lines of the entry that pixel is drawn with.
std::array<std::string, 4> ProbeLines(const Frame& frame, const PointerProbe& probe);

}  // namespace zavro
