#pragma once

// Painting the director's panels: flat rectangles and text in the adapter's 8 x 8 font, in
// 0x00RRGGBB colours, clipped to the image.

#include <cstdint>
#include <string_view>

#include "host/present/PictureFit.h"
#include "host/present/RgbImage.h"

namespace zavro {

// A character of the 8 x 8 font is this many font pixels wide and high.
inline constexpr int kGlyphSize = 8;

void FillRect(RgbImage& image, const PictureRect& rect, std::uint32_t color);

// A frame `thickness` pixels wide along the inside of `rect`.
void OutlineRect(RgbImage& image, const PictureRect& rect, int thickness, std::uint32_t color);

// `text` in code page 437, its first character's top left corner at (x, y), each font pixel
// drawn as `scale` x `scale` pixels; only the glyphs' lit pixels are painted.
void DrawText(RgbImage& image, int x, int y, std::string_view text, int scale, std::uint32_t color);

// How wide DrawText draws `text` at `scale`.
int TextWidth(std::string_view text, int scale);

}  // namespace zavro
