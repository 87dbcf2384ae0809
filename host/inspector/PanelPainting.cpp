/*
 * Paints into a packed RGB image, three bytes a pixel in red, green, blue order. FillRect is the
 * one primitive; OutlineRect and DrawText paint through it and share its clipping to the image.
 */
#include "host/inspector/PanelPainting.h"

#include <algorithm>
#include <cstddef>

#include "port/BiosTables.h"

namespace zavro {

void FillRect(RgbImage& image, const PictureRect& rect, std::uint32_t color) {
    // A rectangle wholly outside the image leaves left at or past right, or top at or past bottom,
    // so nothing is written.
    const int left = std::max(rect.x, 0);
    const int right = std::min(rect.x + rect.width, image.width);
    const int top = std::max(rect.y, 0);
    const int bottom = std::min(rect.y + rect.height, image.height);
    for (int y = top; y < bottom; ++y) {
        auto pixel = image.pixels.begin() + (static_cast<std::ptrdiff_t>(y) * image.width + left) * 3;
        for (int x = left; x < right; ++x) {
            *pixel++ = static_cast<std::uint8_t>(color >> 16);
            *pixel++ = static_cast<std::uint8_t>(color >> 8);
            *pixel++ = static_cast<std::uint8_t>(color);
        }
    }
}

void OutlineRect(RgbImage& image, const PictureRect& rect, int thickness, std::uint32_t color) {
    // The four bands overlap at the corners, and a thickness of half the shorter side or more
    // fills the rectangle.
    FillRect(image, {rect.x, rect.y, rect.width, thickness}, color);
    FillRect(image, {rect.x, rect.y + rect.height - thickness, rect.width, thickness}, color);
    FillRect(image, {rect.x, rect.y, thickness, rect.height}, color);
    FillRect(image, {rect.x + rect.width - thickness, rect.y, thickness, rect.height}, color);
}

void DrawText(RgbImage& image, int x, int y, std::string_view text, int scale, std::uint32_t color) {
    for (const char character : text) {
        const auto code = static_cast<std::uint8_t>(character);
        for (int line = 0; line < kGlyphSize; ++line) {
            // Each code has eight consecutive bytes, one per glyph row, with bit 7 as the leftmost
            // column.
            const unsigned bits = Font8x8[static_cast<std::size_t>(code * kGlyphSize + line)];
            for (int column = 0; column < kGlyphSize; ++column) {
                if ((bits & (0x80u >> column)) == 0) continue;
                FillRect(image, {x + column * scale, y + line * scale, scale, scale}, color);
            }
        }
        // Every character advances by a full cell whether lit or not, as TextWidth counts it.
        x += kGlyphSize * scale;
    }
}

int TextWidth(std::string_view text, int scale) { return static_cast<int>(text.size()) * kGlyphSize * scale; }

}  // namespace zavro
