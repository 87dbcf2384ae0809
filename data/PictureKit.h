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

// The colour `step` of `steps` of the way from one colour to the other, rounded to nearest.
Rgb Mix(Rgb from, Rgb to, int step, int steps);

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
// The column at which text of that size starts when centred on the screen's width.
int CentredTextLeft(std::string_view text, int scale = 1);
// Text over a copy of itself in the shadow colour, `offset` pixels to the lower right.
void DrawShadowedText(int x, int y, std::string_view text, int color, int shadowColor, int scale, int offset);
// Text ringed by a one-pixel outline: copies one pixel to the left, right, above and below.
void DrawOutlinedText(int x, int y, std::string_view text, int color, int outlineColor, int scale);

// A rectangle's outline, one pixel wide.
void DrawFrame(int left, int top, int right, int bottom, int color);
// A circle filled with its own colour.
void DrawDisc(int x, int y, float radius, int color);
// Full-width rows top..bottom stepping evenly through the entries first..last.
void FillRowGradient(int top, int bottom, int first, int last);
// Within the rectangle, every pixel in entry `first` takes the entry of its row as the rows
// top..bottom step evenly through first..last: how a shape drawn in one colour is shaded
// through a ramp.
void ShadeRows(int left, int top, int right, int bottom, int first, int last);

// A fixed pseudo-random sequence, so a picture is the same on every build: a 32-bit linear
// congruential generator whose draws are taken from its bits `shift` and up.
class SeededRandom {
public:
    SeededRandom(std::uint32_t seed, std::uint32_t multiplier, std::uint32_t increment, int shift)
        : state_(seed), multiplier_(multiplier), increment_(increment), shift_(shift) {}
    // The next draw, 0..range-1.
    int Next(int range);

private:
    std::uint32_t state_, multiplier_, increment_;
    int shift_;
};

}  // namespace zavro::data
