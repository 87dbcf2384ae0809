/*
 * Turns the title picture and its palette into an RGB image, cuts a fixed square out of it and
 * scales that square to each icon side. TitleImage checks the header, the declared length and the
 * palette size before decoding, so short input is reported instead of read past. IconSquare chains
 * TitleImage and CropSquare, and IconOfSide scales the result by area.
 */
#include "tools/IconPicture.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "host/present/AreaScale.h"
#include "host/present/FrameRenderer.h"

namespace zavro::icon {
namespace {

constexpr std::uint8_t kPictureType = 0xFD;
constexpr std::size_t kHeaderSize = 7;
constexpr std::size_t kScreenBytes = static_cast<std::size_t>(kTitleWidth) * kTitleHeight;
constexpr std::size_t kPaletteBytes = 768;

// A 6-bit DAC component spread over 8 bits, so 63 becomes 255, as the display shows it.
std::uint8_t EightBit(std::uint8_t component) { return ExpandComponent(static_cast<std::uint8_t>(component & 63)); }

}  // namespace

RgbImage TitleImage(std::span<const std::uint8_t> picture, std::span<const std::uint8_t> palette) {
    if (picture.size() < kHeaderSize || picture[0] != kPictureType) {
        throw std::runtime_error("the title picture does not start with a picture header");
    }
    // Bytes 5 and 6 hold the declared length, low byte first: 0x00 then 0xFA gives 64000.
    const std::size_t length = picture[5] | (picture[6] << 8);
    // Both the declared length and the bytes actually present must cover a whole screen after the
    // header.
    if (length < kScreenBytes || picture.size() < kHeaderSize + kScreenBytes) {
        throw std::runtime_error("the title picture holds less than a whole 320 x 200 screen");
    }
    if (palette.size() < kPaletteBytes) {
        throw std::runtime_error("the title palette holds " + std::to_string(palette.size()) + " of 768 bytes");
    }
    RgbImage image{kTitleWidth, kTitleHeight, std::vector<std::uint8_t>(kScreenBytes * 3)};
    for (std::size_t pixel = 0; pixel < kScreenBytes; ++pixel) {
        // Each byte is a palette index; the highest, 255, reads bytes 765 to 767, which the
        // 768-byte check keeps in range.
        const std::size_t entry = picture[kHeaderSize + pixel];
        for (std::size_t channel = 0; channel < 3; ++channel) {
            image.pixels[pixel * 3 + channel] = EightBit(palette[entry * 3 + channel]);
        }
    }
    return image;
}

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot open " + path.string() + ": " + std::strerror(errno));
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // Reaching the end of the file sets only the eof and fail bits, so only bad() marks a real
    // read error.
    if (file.bad()) throw std::runtime_error("cannot read " + path.string());
    return bytes;
}

RgbImage IconSquare(std::span<const std::uint8_t> picture, std::span<const std::uint8_t> palette) {
    constexpr int kSquareLeft = 33;
    constexpr int kSquareTop = 6;
    constexpr int kSquareSide = 54;
    // CropSquare checks that the square lies inside the picture.
    return CropSquare(TitleImage(picture, palette), kSquareLeft, kSquareTop, kSquareSide);
}

RgbImage CropSquare(const RgbImage& image, int left, int top, int side) {
    // Rejects squares that reach past the right or bottom edge, and sides that are not positive.
    if (left < 0 || top < 0 || side <= 0 || left + side > image.width || top + side > image.height) {
        throw std::invalid_argument("the square lies outside the picture");
    }
    RgbImage square{side, side, std::vector<std::uint8_t>(static_cast<std::size_t>(side) * side * 3)};
    const auto rowBytes = static_cast<std::ptrdiff_t>(side) * 3;
    for (int y = 0; y < side; ++y) {
        // Each square row starts at pixel (left, top + y), three bytes per pixel; with left 33 and
        // top 6 in a 320-wide picture, row 0 starts at byte (6 * 320 + 33) * 3 = 5859.
        const auto from = image.pixels.begin() + (static_cast<std::ptrdiff_t>(top + y) * image.width + left) * 3;
        std::copy_n(from, rowBytes, square.pixels.begin() + y * rowBytes);
    }
    return square;
}

RgbImage IconOfSide(const RgbImage& square, int side) {
    RgbImage icon{side, side, std::vector<std::uint8_t>(static_cast<std::size_t>(side) * side * 3)};
    // The last argument gives three bytes per pixel, matching the RGB layout of the image buffers
    // built here.
    ScaleByArea(square.Rows(), icon.Rows(), 3);
    return icon;
}

}  // namespace zavro::icon
