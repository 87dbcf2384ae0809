/*
 * Checks the steps that turn a title screen into icons. A 320x200 picture file with a 768-byte
 * palette of 6-bit entries is read into 8-bit RGB, a square is cut out, and it is scaled by area
 * averaged in linear light. The helpers build inputs by hand (a picture file with a zeroed screen,
 * flat colours, grey rows) and read results back as one grey level per pixel.
 */
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/present/AreaScale.h"
#include "tools/IconPicture.h"

namespace zavro::icon {
namespace {

constexpr std::size_t kScreenBytes = 320 * 200;

// Seven header bytes (a type byte, four zeros, the length little-endian), then screenBytes zeroed
// bytes. Passing length and screenBytes separately lets a test make the header and the data
// disagree.
std::vector<std::uint8_t> PictureFile(std::size_t length, std::size_t screenBytes) {
    std::vector<std::uint8_t> file{
        0xFD, 0, 0, 0, 0, static_cast<std::uint8_t>(length & 0xFF), static_cast<std::uint8_t>(length >> 8)};
    file.resize(file.size() + screenBytes);
    return file;
}

// A picture all in one colour.
RgbImage Filled(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    RgbImage image{width, height, {}};
    for (int pixel = 0; pixel < width * height; ++pixel) image.pixels.insert(image.pixels.end(), {red, green, blue});
    return image;
}

// One row of grey levels.
RgbImage GreyRow(const std::vector<std::uint8_t>& levels) {
    RgbImage image{static_cast<int>(levels.size()), 1, {}};
    for (const std::uint8_t level : levels) image.pixels.insert(image.pixels.end(), {level, level, level});
    return image;
}

// The picture scaled by area to `width` x `height`.
RgbImage ScaledByArea(const RgbImage& image, int width, int height) {
    RgbImage scaled{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 3))};
    ScaleByArea(image.Rows(), scaled.Rows(), 3);
    return scaled;
}

// Reads the first byte of each pixel, which is the grey level because the test images have equal
// channels.
std::vector<std::uint8_t> Greys(const RgbImage& image) {
    std::vector<std::uint8_t> greys;
    for (std::size_t i = 0; i < image.pixels.size(); i += 3) greys.push_back(image.pixels[i]);
    return greys;
}

// The sRGB transfer curve, mapping an 8-bit value to linear light in 0 to 1; summing it measures
// how much light an image holds.
double Linear(std::uint8_t value) {
    const double v = value / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

TEST(IconPicture, RefusesFilesThatAreNotAWholeTitleScreen) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> picture;
        std::size_t paletteBytes;
    };
    std::vector<std::uint8_t> wrongType = PictureFile(kScreenBytes, kScreenBytes);
    wrongType[0] = 0xFE;
    // All rows carry 768 palette bytes except the last, so each breaks exactly one requirement: a
    // seven-byte header, the type byte PictureFile writes, and a length and data both reaching 320
    // x 200.
    const Case cases[] = {
        {"an empty picture file", {}, 768},
        {"a header cut short", {0xFD, 0, 0, 0, 0, 0}, 768},
        {"another type of file", wrongType, 768},
        {"a length short of the screen", PictureFile(kScreenBytes - 1, kScreenBytes), 768},
        {"fewer bytes than the length", PictureFile(kScreenBytes, kScreenBytes - 1), 768},
        {"a palette cut short", PictureFile(kScreenBytes, kScreenBytes), 767},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(TitleImage(c.picture, std::vector<std::uint8_t>(c.paletteBytes)), std::runtime_error) << c.what;
    }
}

TEST(IconPicture, ShowsEachPixelInItsPaletteEntryWidenedToEightBits) {
    std::vector<std::uint8_t> picture = PictureFile(kScreenBytes, kScreenBytes);
    std::vector<std::uint8_t> palette(768);
    // Entry 1: the extremes and a middle value; entry 2: the bits above 6 are not the DAC's.
    palette[3] = 63, palette[4] = 0, palette[5] = 32;
    // Entry 1 widens 63 to 255 and 32 to 130. Entry 2 keeps only the low six bits, so 0x41 reads
    // as 1 and widens to 4, and 0xFF reads as 63 and widens to 255.
    palette[6] = 0x40 | 1, palette[7] = 0xFF, palette[8] = 0;
    const int x = 5, y = 1;
    // Screen bytes start after the seven header bytes, one palette index per pixel, row by row.
    picture[7 + y * 320 + x] = 1;
    picture[7 + kScreenBytes - 1] = 2;

    const RgbImage image = TitleImage(picture, palette);
    ASSERT_EQ(image.width, 320);
    ASSERT_EQ(image.height, 200);
    ASSERT_EQ(image.pixels.size(), kScreenBytes * 3);
    const auto at = [&](int px, int py) {
        const auto i = static_cast<std::size_t>(py * 320 + px) * 3;
        return std::vector<std::uint8_t>(image.pixels.begin() + i, image.pixels.begin() + i + 3);
    };
    EXPECT_EQ(at(x, y), (std::vector<std::uint8_t>{255, 0, 130}));
    EXPECT_EQ(at(319, 199), (std::vector<std::uint8_t>{4, 255, 0}));
    // The neighbours still hold index 0, whose entry is all zero, so they are black.
    EXPECT_EQ(at(x + 1, y), (std::vector<std::uint8_t>{0, 0, 0}));
    EXPECT_EQ(at(x, y + 1), (std::vector<std::uint8_t>{0, 0, 0}));
}

TEST(IconPicture, CropsTheSquareAtItsCorner) {
    RgbImage image{4, 3, {}};
    for (std::uint8_t i = 0; i < 12; ++i) image.pixels.insert(image.pixels.end(), {i, i, i});
    // Pixels hold their index 0 to 11 across 4 columns, so the 2-pixel square at column 1, row 1
    // is 5, 6, 9 and 10. A square of 3 at column 2 would run past the 4-column edge.
    EXPECT_EQ(Greys(CropSquare(image, 1, 1, 2)), (std::vector<std::uint8_t>{5, 6, 9, 10}));
    EXPECT_EQ(Greys(CropSquare(image, 2, 0, 1)), (std::vector<std::uint8_t>{2}));
    EXPECT_THROW(CropSquare(image, 2, 1, 3), std::invalid_argument);
    EXPECT_THROW(CropSquare(image, -1, 0, 2), std::invalid_argument);
}

TEST(IconPicture, AveragesTheCoveredAreaInLinearLight) {
    struct Case {
        std::vector<std::uint8_t> row;
        int width;
        std::vector<std::uint8_t> expected;
    };
    // Half black, half white is half the light: 188, not 128. A third of white is 156.
    const Case cases[] = {
        {{0, 255}, 1, {188}},
        {{0, 255, 0}, 2, {156, 156}},
        {{0, 255}, 4, {0, 0, 255, 255}},
        {{0, 255}, 3, {0, 188, 255}},
        {{10, 10, 10, 10, 10}, 3, {10, 10, 10}},
    };
    // Scaling 3 pixels to 2 gives each output 1.5 inputs, one black and half a white, hence a
    // third of white. Scaling 2 to 3 gives the middle output half of each.
    for (const Case& c : cases) {
        EXPECT_EQ(Greys(ScaledByArea(GreyRow(c.row), c.width, 1)), c.expected) << c.row.size() << " to " << c.width;
    }
}

TEST(IconPicture, KeepsAUniformColourAndTheTotalLightAtEverySize) {
    RgbImage noise{54, 54, {}};
    // A fixed seed with a linear congruential step gives the same noise on every run; the top byte
    // of each state is used.
    std::uint32_t seed = 12345;
    for (int i = 0; i < 54 * 54 * 3; ++i) {
        seed = seed * 1103515245u + 12345u;
        noise.pixels.push_back(static_cast<std::uint8_t>(seed >> 24));
    }
    double light = 0;
    for (const std::uint8_t value : noise.pixels) light += Linear(value);

    // The sizes cover shrinking, the unchanged 54 and enlarging. A flat colour must come back
    // exact, and the mean linear light per channel value must stay within 0.01 of the source's.
    for (const int size : {16, 32, 48, 54, 64, 128, 256}) {
        const RgbImage uniform = IconOfSide(Filled(54, 54, 200, 30, 90), size);
        EXPECT_EQ(uniform.pixels, Filled(size, size, 200, 30, 90).pixels) << size;

        const RgbImage scaled = IconOfSide(noise, size);
        ASSERT_EQ(scaled.width, size);
        ASSERT_EQ(scaled.height, size);
        double scaledLight = 0;
        for (const std::uint8_t value : scaled.pixels) scaledLight += Linear(value);
        EXPECT_NEAR(scaledLight / (size * size), light / (54 * 54), 0.01) << size;
    }
}

}  // namespace
}  // namespace zavro::icon
