#pragma once

// Composing pictures and palettes with the show's own drawing services: a recipe starts a
// picture, draws on the graphics screen as a scene would, and takes the screen as a file.

#include <array>
#include <cstdint>
#include <string_view>

#include "data/Recipes.h"

namespace zavro::data {

// A fresh, all-0 graphics screen to draw on.
void BeginPicture();

// The screen as a picture file: the 7-byte header (type 0xFD, L = 64000) and the pixels.
FileBytes TakePicture();

struct Rgb {
    int red = 0, green = 0, blue = 0;  // 0..63 each
};

// A palette file under construction: 256 entries, all black to begin with.
class PaletteBuilder {
public:
    void Set(int entry, Rgb colour);
    // Entries first..last blend evenly from one colour to the other.
    void Ramp(int first, int last, Rgb from, Rgb to);
    FileBytes Bytes() const;

private:
    std::array<Rgb, 256> entries_{};
};

// Text in the 8 x 8 font at any pixel position, each font pixel drawn as a scale x scale
// square; only the set pixels are drawn, so the text lies over what is there.
void DrawText(int x, int y, std::string_view text, int color, int scale = 1);
// The same, centred on the screen's width.
void DrawTextCentred(int y, std::string_view text, int color, int scale = 1);
int TextPixelWidth(std::string_view text, int scale = 1);

}  // namespace zavro::data
