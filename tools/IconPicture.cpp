#include "tools/IconPicture.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace zavro::icon {
namespace {

constexpr std::uint8_t kPictureType = 0xFD;
constexpr std::size_t kHeaderSize = 7;
constexpr std::size_t kScreenBytes = static_cast<std::size_t>(kTitleWidth) * kTitleHeight;
constexpr std::size_t kPaletteBytes = 768;

// A 6-bit DAC component spread over 8 bits, so 63 becomes 255, as the display shows it.
std::uint8_t EightBit(std::uint8_t component) { return ExpandComponent(static_cast<std::uint8_t>(component & 63)); }

// The sRGB curve: an 8-bit value as linear light from 0 to 1, and back.
float ToLinear(std::uint8_t value) {
    const float v = static_cast<float>(value) / 255.0f;
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

std::uint8_t FromLinear(float value) {
    const float v = std::clamp(value, 0.0f, 1.0f);
    const float encoded = v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
    return static_cast<std::uint8_t>(std::lround(encoded * 255.0f));
}

// How much of each source pixel one target pixel along an axis takes in, as a share of the
// whole: target pixel t covers source positions [t * from / to, (t + 1) * from / to).
struct Share {
    int source;
    float weight;
};

std::vector<std::vector<Share>> AreaShares(int from, int to) {
    std::vector<std::vector<Share>> shares(static_cast<std::size_t>(to));
    const double step = static_cast<double>(from) / to;
    for (int target = 0; target < to; ++target) {
        const double start = target * step;
        const double end = (target + 1) * step;
        auto& row = shares[static_cast<std::size_t>(target)];
        for (int source = static_cast<int>(start); source < from && source < end; ++source) {
            const double covered = std::min<double>(source + 1, end) - std::max<double>(source, start);
            if (covered > 0) row.push_back({source, static_cast<float>(covered / step)});
        }
    }
    return shares;
}

}  // namespace

RgbImage TitleImage(std::span<const std::uint8_t> picture, std::span<const std::uint8_t> palette) {
    if (picture.size() < kHeaderSize || picture[0] != kPictureType) {
        throw std::runtime_error("the title picture does not start with a picture header");
    }
    const std::size_t length = picture[5] | (picture[6] << 8);
    if (length < kScreenBytes || picture.size() < kHeaderSize + kScreenBytes) {
        throw std::runtime_error("the title picture holds less than a whole 320 x 200 screen");
    }
    if (palette.size() < kPaletteBytes) {
        throw std::runtime_error("the title palette holds " + std::to_string(palette.size()) + " of 768 bytes");
    }
    RgbImage image{kTitleWidth, kTitleHeight, std::vector<std::uint8_t>(kScreenBytes * 3)};
    for (std::size_t pixel = 0; pixel < kScreenBytes; ++pixel) {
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
    if (file.bad()) throw std::runtime_error("cannot read " + path.string());
    return bytes;
}

RgbImage IconSquare(std::span<const std::uint8_t> picture, std::span<const std::uint8_t> palette) {
    constexpr int kSquareLeft = 33;
    constexpr int kSquareTop = 6;
    constexpr int kSquareSide = 54;
    return CropSquare(TitleImage(picture, palette), kSquareLeft, kSquareTop, kSquareSide);
}

RgbImage CropSquare(const RgbImage& image, int left, int top, int side) {
    if (left < 0 || top < 0 || side <= 0 || left + side > image.width || top + side > image.height) {
        throw std::invalid_argument("the square lies outside the picture");
    }
    RgbImage square{side, side, std::vector<std::uint8_t>(static_cast<std::size_t>(side) * side * 3)};
    const auto rowBytes = static_cast<std::ptrdiff_t>(side) * 3;
    for (int y = 0; y < side; ++y) {
        const auto from = image.pixels.begin() + (static_cast<std::ptrdiff_t>(top + y) * image.width + left) * 3;
        std::copy_n(from, rowBytes, square.pixels.begin() + y * rowBytes);
    }
    return square;
}

RgbImage ScaleByArea(const RgbImage& image, int width, int height) {
    if (image.width <= 0 || image.height <= 0 || width <= 0 || height <= 0) {
        throw std::invalid_argument("cannot scale an empty picture");
    }
    std::array<float, 256> linear{};
    for (std::size_t value = 0; value < linear.size(); ++value) {
        linear[value] = ToLinear(static_cast<std::uint8_t>(value));
    }

    // Columns first, into linear light, then rows.
    const auto columnShares = AreaShares(image.width, width);
    std::vector<float> narrowed(static_cast<std::size_t>(width) * image.height * 3);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (const Share& share : columnShares[static_cast<std::size_t>(x)]) {
                const std::size_t from = (static_cast<std::size_t>(y) * image.width + share.source) * 3;
                const std::size_t to = (static_cast<std::size_t>(y) * width + x) * 3;
                for (std::size_t channel = 0; channel < 3; ++channel) {
                    narrowed[to + channel] += share.weight * linear[image.pixels[from + channel]];
                }
            }
        }
    }
    const auto rowShares = AreaShares(image.height, height);
    RgbImage scaled{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::array<float, 3> sum{};
            for (const Share& share : rowShares[static_cast<std::size_t>(y)]) {
                const std::size_t from = (static_cast<std::size_t>(share.source) * width + x) * 3;
                for (std::size_t channel = 0; channel < 3; ++channel) {
                    sum[channel] += share.weight * narrowed[from + channel];
                }
            }
            const std::size_t to = (static_cast<std::size_t>(y) * width + x) * 3;
            for (std::size_t channel = 0; channel < 3; ++channel) {
                scaled.pixels[to + channel] = FromLinear(sum[channel]);
            }
        }
    }
    return scaled;
}

}  // namespace zavro::icon
