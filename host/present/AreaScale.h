#pragma once

// Scales a picture to any size, smaller above all, so that it reads as the same picture: the
// scaler of the icons, made from a piece of the title picture.

#include <cstdint>

#include "host/present/PixelRows.h"

namespace zavro {

// Scales an image of `channels` interleaved 8-bit channels per pixel to the target's size. Each
// target pixel is the average of the source area it covers, weighted by how much of each
// source pixel falls inside and taken in linear light, so a thin bright line fades as it
// shrinks instead of vanishing or turning dark, and an enlarged pixel keeps sharp edges
// softened by a single blended step. Throws std::invalid_argument when either is empty.
void ScaleByArea(PixelRows<const std::uint8_t> source, PixelRows<std::uint8_t> target, int channels);

}  // namespace zavro
