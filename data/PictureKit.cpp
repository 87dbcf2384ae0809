/*
 * Pictures are drawn on the show's own graphics screen and read back from its video memory as file
 * bytes, so a recipe calls BeginPicture first, draws with these helpers, then TakePicture last.
 * Palettes are built separately in a PaletteBuilder and turned into bytes with Bytes().
 * SeededRandom gives recipes a repeatable sequence, so a scattered picture comes out identical on
 * each run.
 */
#include "data/PictureKit.h"

#include <algorithm>

#include "port/BiosTables.h"
#include "video/Display.h"
#include "video/Machine.h"
#include "video/Drawing.h"

namespace zavro::data {

void BeginPicture() {
    SwitchScreen(Screen::Graphics);
}

FileBytes TakePicture() {
    // Type 0xFD, saved from A000:0000, 64000 bytes long.
    constexpr std::array<std::uint8_t, 7> kHeader = {0xFD, 0x00, 0xA0, 0x00, 0x00, 0x00, 0xFA};
    // The header takes the first bytes and the pixels follow it directly, copied from the start of
    // video memory.
    FileBytes bytes(kHeader.size() + kVisibleBytes);
    std::copy(kHeader.begin(), kHeader.end(), bytes.begin());
    std::copy_n(TheMachine().VideoMemory.begin(), kVisibleBytes, bytes.begin() + kHeader.size());
    return bytes;
}

// Nothing checks the index, so entry must lie in 0..255.
void PaletteBuilder::Set(int entry, Rgb colour) { entries_[static_cast<std::size_t>(entry)] = colour; }

Rgb Mix(Rgb from, Rgb to, int step, int steps) {
    // Adding steps / 2 before dividing rounds to nearest: from 0 to 63 at step 1 of 2 gives (63 +
    // 1) / 2 = 32.
    auto blend = [&](int a, int b) { return a + ((b - a) * step + steps / 2) / steps; };
    return {blend(from.red, to.red), blend(from.green, to.green), blend(from.blue, to.blue)};
}

void PaletteBuilder::Ramp(int first, int last, Rgb from, Rgb to) {
    // The span is at least 1, so a one-entry ramp (first == last) never divides by zero and just
    // gets `from`; otherwise entry first gets `from` and entry last gets `to`.
    const int span = std::max(last - first, 1);
    for (int entry = first; entry <= last; ++entry) Set(entry, Mix(from, to, entry - first, span));
}

FileBytes PaletteBuilder::Bytes() const {
    FileBytes bytes;
    bytes.reserve(768);
    for (const Rgb& colour : entries_) {
        for (const int component : {colour.red, colour.green, colour.blue}) {
            // Components outside 0..63 are clamped, and the 256 entries give 768 bytes.
            bytes.push_back(static_cast<std::uint8_t>(std::clamp(component, 0, 63)));
        }
    }
    return bytes;
}

int TextPixelWidth(std::string_view text, int scale) { return static_cast<int>(text.size()) * 8 * scale; }

void DrawText(int x, int y, std::string_view text, int color, int scale) {
    for (std::size_t index = 0; index < text.size(); ++index) {
        const auto code = static_cast<std::uint8_t>(text[index]);
        const int left = x + static_cast<int>(index) * 8 * scale;
        for (int line = 0; line < 8; ++line) {
            // Each character has 8 font bytes, one per row, and the highest bit is the leftmost
            // pixel.
            const std::uint8_t bits = Font8x8[static_cast<std::size_t>(code * 8 + line)];
            for (int bit = 0; bit < 8; ++bit) {
                if ((bits & (0x80 >> bit)) == 0) continue;
                FillBox(left + bit * scale, y + line * scale, left + bit * scale + scale - 1,
                        y + line * scale + scale - 1, color);
            }
        }
    }
}

// The leftover pixel of an odd difference goes to the right, since integer division rounds down
// for a non-negative difference.
int CentredTextLeft(std::string_view text, int scale) { return (kScreenWidth - TextPixelWidth(text, scale)) / 2; }

void DrawTextCentred(int y, std::string_view text, int color, int scale) {
    DrawText(CentredTextLeft(text, scale), y, text, color, scale);
}

void DrawShadowedText(int x, int y, std::string_view text, int color, int shadowColor, int scale, int offset) {
    // The shadow goes first so the main text lies over it.
    DrawText(x + offset, y + offset, text, shadowColor, scale);
    DrawText(x, y, text, color, scale);
}

void DrawOutlinedText(int x, int y, std::string_view text, int color, int outlineColor, int scale) {
    for (const auto& [dx, dy] : std::array<std::array<int, 2>, 4>{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}}) {
        DrawText(x + dx, y + dy, text, outlineColor, scale);
    }
    DrawText(x, y, text, color, scale);
}

void DrawFrame(int left, int top, int right, int bottom, int color) {
    FillBox(left, top, right, top, color);
    FillBox(left, bottom, right, bottom, color);
    FillBox(left, top, left, bottom, color);
    FillBox(right, top, right, bottom, color);
}

void DrawDisc(int x, int y, float radius, int color) {
    DrawCircle(x, y, radius, color);
    FloodFill(x, y, color, color);
}

void FillRowGradient(int top, int bottom, int first, int last) {
    for (int y = top; y <= bottom; ++y) {
        // Needs bottom > top, or it divides by zero. For rows 0..27 over entries 210..223, row 14
        // gets 210 + 14 * 13 / 27 = 216.
        FillBox(0, y, kScreenWidth - 1, y, first + (y - top) * (last - first) / (bottom - top));
    }
}

void ShadeRows(int left, int top, int right, int bottom, int first, int last) {
    for (int y = top; y <= bottom; ++y) {
        const int shade = first + (y - top) * (last - first) / (bottom - top);
        for (int x = left; x <= right; ++x) {
            // Only pixels still in entry `first` change, so outlines drawn in other entries stay
            // as they are.
            if (GetPixel(x, y) == first) SetPixel(x, y, shade);
        }
    }
}

int SeededRandom::Next(int range) {
    // The arithmetic wraps modulo 2^32; range must be positive.
    state_ = state_ * multiplier_ + increment_;
    return static_cast<int>((state_ >> shift_) % static_cast<std::uint32_t>(range));
}

}  // namespace zavro::data
