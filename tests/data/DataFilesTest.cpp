// The data files the build generates: every one in its layout, made the same way on every
// run, and the title and reveal pictures drawn for what their screens light.

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "tests/TestSupport.h"

namespace zavro {
namespace {

using Bytes = std::vector<std::uint8_t>;

// 256 palette entries of three components each.
constexpr std::size_t kPaletteSize = 768;

const std::vector<std::string> kPictures = {"ZAVRO.001", "ZAVRO.005", "ZAVRO.006", "ZAVRO.008",
                                            "ZAVRO.010", "ZAVRO.011", "ZAVRO.012", "ZAVRO.013",
                                            "ZAVRO.014", "ZAVRO.015", "ZAVRO.016", "ZAVRO.018"};
const std::vector<std::string> kPalettes = {"ZAVRO.002", "ZAVRO.007", "ZAVRO.009", "ZAVRO.017"};

// Builds the name of data file `number`, from 0 to 99, as two digits after ZAVRO.0: 5 gives
// ZAVRO.005, 18 gives ZAVRO.018.
std::string NameOf(int number) {
    std::string name = "ZAVRO.0";
    name += static_cast<char>('0' + number / 10);
    name += static_cast<char>('0' + number % 10);
    return name;
}

TEST(DataFiles, PicturesAreFullScreensWithTheirHeader) {
    for (const std::string& name : kPictures) {
        const Bytes picture = testing::ReadGeneratedFile(name);
        // A picture is its header plus 64000 bytes, one byte a pixel for 320 x 200.
        ASSERT_EQ(picture.size(), testing::kPictureHeaderSize + 64000) << name;
        EXPECT_EQ(picture[0], 0xFD) << name;
        // Bytes 5 and 6 hold the pixel byte count, low byte first.
        EXPECT_EQ(picture[5] | picture[6] << 8, 64000) << name;
    }
}

TEST(DataFiles, PalettesHold768SixBitComponents) {
    for (const std::string& name : kPalettes) {
        const Bytes palette = testing::ReadGeneratedFile(name);
        ASSERT_EQ(palette.size(), kPaletteSize) << name;
        for (std::size_t i = 0; i < palette.size(); ++i) EXPECT_LE(palette[i], 63) << name << " byte " << i;
    }
}

TEST(DataFiles, TheGeneratorMakesTheSameBytesAgain) {
    testing::ScratchDirectory scratch;
    // The generator writes into a fresh scratch folder; every file it makes must equal the one the
    // build generated, byte for byte.
    const std::string command = testing::BinDirectory() + "/zavro-datagen " + scratch.Path();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // Every number from 1 to 18 is compared, not only those listed as pictures or palettes.
    for (int number = 1; number <= 18; ++number) {
        const std::string name = NameOf(number);
        EXPECT_EQ(scratch.ReadFile(name), testing::ReadGeneratedFile(name)) << name;
    }
    EXPECT_EQ(scratch.ReadFile("ZAVRO.NFO"), testing::ReadGeneratedFile("ZAVRO.NFO"));
}

TEST(DataFiles, RevealPictureUsesOnlyTheFourEntriesItsSceneLights) {
    const std::set<int> indices = testing::PictureIndices(testing::ReadGeneratedFile("ZAVRO.005"));
    // Index 0 is in the set as well as the four lit entries 128, 144, 224 and 252.
    EXPECT_EQ(indices, (std::set<int>{0, 128, 144, 224, 252}));
}

TEST(DataFiles, EverythingTheTitleDrawsHasAColourInItsPalette) {
    const Bytes palette = testing::ReadGeneratedFile("ZAVRO.002");
    for (const int index : testing::PictureIndices(testing::ReadGeneratedFile("ZAVRO.001"))) {
        // Index 0 may stay black; every other used index must have a component above 0, read from
        // index x 3 onward in the palette.
        if (index == 0) continue;
        const auto base = static_cast<std::size_t>(index * 3);
        EXPECT_GT(palette[base] + palette[base + 1] + palette[base + 2], 0) << "entry " << index << " is black";
    }
}

}  // namespace
}  // namespace zavro
