#pragma once

// The title picture as true-colour pixels, and the square pieces of it an icon is made of.
// This reads the two data files itself, so the icon can be made without running the show.

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "host/present/RgbImage.h"

namespace zavro::icon {

inline constexpr int kTitleWidth = 320;
inline constexpr int kTitleHeight = 200;

// The title screen in its own colours, from the contents of a picture file (7-byte header
// with type 0xFD and the length of the screen bytes, then one palette index per pixel) and
// of its palette file (768 components, 0..63). Throws std::runtime_error when either is
// not such a file or the picture holds less than the whole screen.
RgbImage TitleImage(std::span<const std::uint8_t> picture, std::span<const std::uint8_t> palette);

// The contents of a file; throws std::runtime_error with the reason when it cannot be read.
std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path);

// The square of `side` pixels whose top left corner is (left, top); it must lie inside.
RgbImage CropSquare(const RgbImage& image, int left, int top, int side);

// The square of the title picture that the icons show, from the contents of its two files as
// TitleImage takes them: the first letter of the name in chrome, with the starry sky around
// it, which reads as the show's at every size, down to 16 pixels.
RgbImage IconSquare(std::span<const std::uint8_t> picture, std::span<const std::uint8_t> palette);

// The icon `side` pixels square: `square` scaled by area (ScaleByArea), which keeps it
// reading as the same picture at every size.
RgbImage IconOfSide(const RgbImage& square, int side);

}  // namespace zavro::icon
