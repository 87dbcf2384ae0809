#pragma once

#include <cstdint>

#include "host/present/PixelRows.h"

namespace zavro {

// Scales 32-bit pixels to the target's size, each target pixel taking the source pixel it falls
// on; rows that repeat a source row are copied whole rather than looked up again.
void ScaleNearest(PixelRows<const std::uint32_t> source, PixelRows<std::uint32_t> target);

}  // namespace zavro
