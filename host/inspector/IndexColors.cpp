#include "host/inspector/IndexColors.h"

#include <cmath>
#include <cstdint>

#include "host/present/FrameRenderer.h"

namespace zavro {
namespace {

// Hues stepped by the golden angle never line up again: each index lands far round the colour
// wheel from the one before and between hues already taken.
constexpr double kGoldenTurn = 0.38196601125010515;

// Odd and even indices alternate between full and dimmed brightness, so that neighbours
// differ even where their hues come out close.
constexpr double kBrightValue = 1.0;
constexpr double kDimValue = 0.55;
constexpr double kSaturation = 0.8;

std::uint32_t Xrgb(double red, double green, double blue) {
    const auto byte = [](double channel) { return static_cast<std::uint32_t>(std::lround(channel * 255.0)); };
    return byte(red) << 16 | byte(green) << 8 | byte(blue);
}

// Hue in turns (0..1), saturation and value 0..1.
std::uint32_t FromHsv(double hue, double saturation, double value) {
    const double sector = hue * 6.0;
    const double rising = sector - std::floor(sector);
    const double low = value * (1.0 - saturation);
    const double falling = value * (1.0 - saturation * rising);
    const double risen = value * (1.0 - saturation * (1.0 - rising));
    switch (static_cast<int>(sector) % 6) {
        case 0: return Xrgb(value, risen, low);
        case 1: return Xrgb(falling, value, low);
        case 2: return Xrgb(low, value, risen);
        case 3: return Xrgb(low, falling, value);
        case 4: return Xrgb(risen, low, value);
        default: return Xrgb(value, low, falling);
    }
}

ColorTable MakeIndexColors() {
    ColorTable colors{};
    for (std::size_t index = 1; index < colors.size(); ++index) {
        const double turns = static_cast<double>(index) * kGoldenTurn;
        const double hue = turns - std::floor(turns);
        colors[index] = FromHsv(hue, kSaturation, index % 2 == 0 ? kBrightValue : kDimValue);
    }
    return colors;
}

}  // namespace

const ColorTable& IndexColors() {
    static const ColorTable colors = MakeIndexColors();
    return colors;
}

void RenderIndexView(const Frame& frame, RgbImage& image) { RenderFrame(frame, IndexColors(), image); }

}  // namespace zavro
