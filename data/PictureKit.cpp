#include "data/PictureKit.h"

#include <algorithm>

#include "video/BiosTables.h"
#include "video/Display.h"
#include "video/Drawing.h"

namespace zavro::data {

void BeginPicture() {
    SwitchScreen(Screen::Graphics);
}

FileBytes TakePicture() {
    // Type 0xFD, saved from A000:0000, 64000 bytes long.
    constexpr std::array<std::uint8_t, 7> kHeader = {0xFD, 0x00, 0xA0, 0x00, 0x00, 0x00, 0xFA};
    FileBytes bytes(kHeader.size() + kVisibleBytes);
    std::copy(kHeader.begin(), kHeader.end(), bytes.begin());
    std::copy_n(VideoMemory.begin(), kVisibleBytes, bytes.begin() + kHeader.size());
    return bytes;
}

void PaletteBuilder::Set(int entry, Rgb colour) { entries_[static_cast<std::size_t>(entry)] = colour; }

void PaletteBuilder::Ramp(int first, int last, Rgb from, Rgb to) {
    const int span = std::max(last - first, 1);
    for (int entry = first; entry <= last; ++entry) {
        const int step = entry - first;
        auto blend = [&](int a, int b) { return a + ((b - a) * step + span / 2) / span; };
        Set(entry, {blend(from.red, to.red), blend(from.green, to.green), blend(from.blue, to.blue)});
    }
}

FileBytes PaletteBuilder::Bytes() const {
    FileBytes bytes;
    bytes.reserve(768);
    for (const Rgb& colour : entries_) {
        for (const int component : {colour.red, colour.green, colour.blue}) {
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
            const std::uint8_t bits = Font8x8[static_cast<std::size_t>(code * 8 + line)];
            for (int bit = 0; bit < 8; ++bit) {
                if ((bits & (0x80 >> bit)) == 0) continue;
                FillBox(left + bit * scale, y + line * scale, left + bit * scale + scale - 1,
                        y + line * scale + scale - 1, color);
            }
        }
    }
}

void DrawTextCentred(int y, std::string_view text, int color, int scale) {
    DrawText((kScreenWidth - TextPixelWidth(text, scale)) / 2, y, text, color, scale);
}

}  // namespace zavro::data
