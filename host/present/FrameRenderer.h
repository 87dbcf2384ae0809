#pragma once

// Turns a frame into the picture a VGA monitor would show: the graphics screen as 320 x 200
// pixels, the text screens in the adapter's 9 x 16 character cells (720 x 400; the
// 40-column screen's cells are twice as wide).

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "host/present/PaletteLookup.h"
#include "host/present/RgbImage.h"
#include "port/Frame.h"

namespace zavro {

// The image size a frame of this screen renders to.
int RenderedWidth(Screen screen);
int RenderedHeight(Screen screen);

// 6-bit DAC component to 8 bits, spreading 0..63 over 0..255.
constexpr std::uint8_t ExpandComponent(std::uint8_t value) {
    return static_cast<std::uint8_t>((value << 2) | (value >> 4));
}

// A DAC's 256 entries as 32-bit 0x00RRGGBB colours.
ColorTable XrgbPalette(const std::array<std::uint8_t, kDacSize>& dac);
inline ColorTable XrgbPalette(const Frame& frame) { return XrgbPalette(frame.dac); }

// The DAC entry that pixel (x, y) of the rendered picture is drawn with; nothing for a pixel
// off the picture.
std::optional<std::uint8_t> DacEntryAt(const Frame& frame, int x, int y);

// Renders into `image`, reusing its storage.
void RenderFrame(const Frame& frame, RgbImage& image);

// Renders through `palette` in place of the frame's DAC: a pixel drawn with entry i gets
// palette[i]. The same picture as RenderFrame for XrgbPalette(frame).
void RenderFrame(const Frame& frame, const ColorTable& palette, RgbImage& image);

// Renders as 32-bit 0x00RRGGBB words, the layout window textures take.
void RenderFrameXrgb(const Frame& frame, std::vector<std::uint32_t>& pixels);
// The same through `palette` in place of the frame's DAC.
void RenderFrameXrgb(const Frame& frame, const ColorTable& palette, std::vector<std::uint32_t>& pixels);

}  // namespace zavro
