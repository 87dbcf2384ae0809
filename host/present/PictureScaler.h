#pragma once

#include <cstdint>

namespace zavro {

// Nearest-neighbour scaling of 32-bit pixels into a rectangle of another picture; rows that
// repeat a source row are copied whole rather than looked up again.
void ScaleNearest(const std::uint32_t* source, int sourceWidth, int sourceHeight, std::uint32_t* target,
                  int targetPitchPixels, int targetWidth, int targetHeight);

}  // namespace zavro
