/*
 * Checks the driver image format from both sides. The six images in the generated pack must parse
 * to their expected profiles, and EncodeDriverImage and ParseDriverImage must read back what was
 * written. Each field pushed out of range, and each cut-short length, must give its own code, and
 * random bytes may only give ready or corrupt. The encoder must throw on anything the parser would
 * refuse. ReadDriverImage is then run through a PosixDataFolder over a scratch directory holding a
 * pack, a folder, a FIFO and a self-link, and DriverLoadProblem's wording is checked for each
 * code. The POSIX header supplies mkfifo.
 */
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <vector>

#include "host/desktop/PosixDataFolder.h"
#include "sound/DriverPack.h"
#include "tests/TestSupport.h"

namespace zavro {
namespace {

// A valid base image for the mutation, truncation and random tests. Profile values in order: rate
// 22050, 8 bits, two channels, two taps, separation 100, low-pass 9000 Hz, high-pass off. Then
// base I/O 0x220, IRQ 5 and DMA 1. Several mutations below are chosen just past these values.
DriverImage SampleImage() { return {"Test card", {22050, 8, 2, 2, 100, 9000, 0}, 0x220, 5, 1}; }

TEST(DriverPack, TheGeneratedPackHoldsTheSixDevicesOfTheTitleMenu) {
    const std::vector<std::uint8_t> pack = testing::ReadGeneratedFile("ZAVRO.003");
    struct Expected {
        const char* key;
        std::int32_t offset;
        int rate, bits, channels, taps;
    };
    const Expected devices[] = {{"1", 34830, 44100, 16, 2, 8}, {"2", 45260, 44100, 16, 2, 1},
                                {"3", 55707, 22050, 8, 2, 2},  {"4", 23414, 22050, 8, 1, 2},
                                {"5", 0, 11000, 8, 1, 1},      {"6", 12278, 16000, 6, 1, 1}};
    for (const Expected& device : devices) {
        // The image at this offset must fit inside the pack. ASSERT ends the test before subspan
        // could run past the end of a short pack.
        ASSERT_LE(static_cast<std::size_t>(device.offset) + kDriverImageSize, pack.size()) << device.key;
        const DriverLoad load = ParseDriverImage(std::span(pack).subspan(static_cast<std::size_t>(device.offset)));
        ASSERT_EQ(load.code, kDriverReady) << device.key;
        const OutputProfile& profile = load.image.profile;
        EXPECT_EQ(profile.rate, device.rate) << device.key;
        EXPECT_EQ(profile.bits, device.bits) << device.key;
        EXPECT_EQ(profile.channels, device.channels) << device.key;
        EXPECT_EQ(profile.interpolationTaps, device.taps) << device.key;
    }
}

TEST(DriverPack, AnImageReadsBackAsItWasWritten) {
    const DriverImage image = {"PC speaker", {16000, 6, 1, 1, 0, 5000, 300}, 0x61, 0, 255};
    const DriverLoad load = ParseDriverImage(EncodeDriverImage(image));
    ASSERT_EQ(load.code, kDriverReady);
    EXPECT_EQ(load.image.deviceName, "PC speaker");
    EXPECT_EQ(load.image.profile.rate, 16000);
    EXPECT_EQ(load.image.profile.bits, 6);
    EXPECT_EQ(load.image.profile.lowPassHz, 5000);
    EXPECT_EQ(load.image.profile.highPassHz, 300);
    EXPECT_EQ(load.image.profile.stereoSeparation, 0);
    EXPECT_EQ(load.image.baseIo, 0x61);
    EXPECT_EQ(load.image.irq, 0);
    EXPECT_EQ(load.image.dma, 255);
}

TEST(DriverPack, EveryFieldOutOfRangeMakesTheImageCorrupt) {
    // Multi-byte values are little-endian. Worked values: 0x0F9F is 3999, 0xBB81 is 48001, 0x2B11
    // is 11025 (half the sample's 22050), 0x2329 is 9001 (just above its 9000 low-pass), and
    // 0x0400 is 1024.
    struct Mutation {
        const char* what;
        std::size_t offset;
        std::vector<std::uint8_t> bytes;
    };
    // The offsets follow the layout these cases assume. The identification comes first, then a
    // 32-byte name at 16 and a 4-byte rate at 48. Bits, channels, taps and separation are single
    // bytes at 52 to 55, the two filters are 2-byte values at 56 and 58, base I/O is at 60, IRQ at
    // 62 and DMA at 63.
    const Mutation mutations[] = {
        {"identification", 3, {'X'}},
        {"name without its closing zero", 16, std::vector<std::uint8_t>(32, 'A')},
        {"name with a control character", 17, {7}},
        {"rate below 4000", 48, {0x9F, 0x0F, 0, 0}},
        {"rate above 48000", 48, {0x81, 0xBB, 0, 0}},
        {"rate with the top bit set", 48, {0, 0, 0, 0x80}},
        {"3 bits", 52, {3}},
        {"12 bits", 52, {12}},
        {"17 bits", 52, {17}},
        {"no channels", 53, {0}},
        {"three channels", 53, {3}},
        {"3 taps", 54, {3}},
        {"16 taps", 54, {16}},
        {"separation 201", 55, {201}},
        {"low-pass at half the rate", 56, {0x11, 0x2B}},
        {"high-pass above the low-pass", 58, {0x29, 0x23}},
        {"base I/O above 0x3FF", 60, {0x00, 0x04}},
        {"IRQ 16", 62, {16}},
        {"DMA 8", 63, {8}},
    };
    const std::vector<std::uint8_t> good = EncodeDriverImage(SampleImage());
    for (const Mutation& mutation : mutations) {
        // Each case starts from a fresh copy of the good image, so only one field is wrong per
        // case.
        std::vector<std::uint8_t> image = good;
        std::copy(mutation.bytes.begin(), mutation.bytes.end(),
                  image.begin() + static_cast<std::ptrdiff_t>(mutation.offset));
        EXPECT_EQ(ParseDriverImage(image).code, kDriverCorrupt) << mutation.what;
    }
}

TEST(DriverPack, AnImageCutShortIsCorruptWithoutItsTextAndUnreadableAfterIt) {
    const std::vector<std::uint8_t> good = EncodeDriverImage(SampleImage());
    for (std::size_t length = 0; length < good.size(); ++length) {
        const auto code = ParseDriverImage(std::span(good).first(length)).code;
        // A length shorter than the identification text cannot be recognised, so it counts as
        // corrupt. From the full text on, the image is known but incomplete, which is a read
        // failure. The loop stops one byte short of the whole image.
        EXPECT_EQ(code, length < kDriverIdentification.size() ? kDriverCorrupt : kDriverReadFailure) << length;
    }
}

TEST(DriverPack, RandomBytesGiveACodeAndNeverACrash) {
    // The fixed seed gives the same 20000 rounds on every run.
    std::mt19937 random(20240613);
    std::vector<std::uint8_t> image = EncodeDriverImage(SampleImage());
    for (int round = 0; round < 20000; ++round) {
        // Keep the identification text mostly, so the fields behind it are what gets tried.
        const std::size_t from = round % 10 == 0 ? 0 : kDriverIdentification.size();
        // Overwrites everything from `from` to the end. Every tenth round this includes the
        // identification text.
        for (std::size_t i = from; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(random());
        const DriverLoad load = ParseDriverImage(image);
        ASSERT_TRUE(load.code == kDriverReady || load.code == kDriverCorrupt) << load.code;
        if (load.code == kDriverReady) {
            // Anything the parser accepts must also be accepted by the encoder without throwing.
            EXPECT_NO_THROW(EncodeDriverImage(load.image));
        }
        // Restores the good image, so each round randomises a clean copy.
        image = EncodeDriverImage(SampleImage());
    }
}

TEST(DriverPack, TheWriterRefusesWhatTheReaderWouldRefuse) {
    DriverImage image = SampleImage();
    // 100000 Hz is above the 48000 limit that the mutation cases test.
    image.profile.rate = 100000;
    EXPECT_THROW(EncodeDriverImage(image), std::invalid_argument);
    image = SampleImage();
    // A 32-character name fills the 32-byte field and leaves no room for its closing zero.
    image.deviceName = std::string(32, 'n');
    EXPECT_THROW(EncodeDriverImage(image), std::invalid_argument);
}

TEST(DriverPack, FileFailuresGiveTheirCodesAndSayWhatWasWrong) {
    const testing::ScratchDirectory scratch;
    // 100 zero bytes with a valid image copied in at byte 20. Offset 0 then finds only zeros, and
    // offset 5000 lies past the end.
    std::vector<std::uint8_t> pack(100, 0);
    const std::vector<std::uint8_t> image = EncodeDriverImage(SampleImage());
    std::copy(image.begin(), image.end(), pack.begin() + 20);
    scratch.WriteFile("PACK", pack);
    std::filesystem::create_directory(scratch.Path() + "/FOLDER");
    // mkfifo returns 0 on success. The FIFO, like the folder, must give 40 plus its errno.
    ASSERT_EQ(::mkfifo((scratch.Path() + "/FIFO").c_str(), 0644), 0);
    // A link named LOOP that points at itself, so following it fails with ELOOP.
    std::filesystem::create_symlink("LOOP", scratch.Path() + "/LOOP");

    struct Case {
        const char* what;
        std::string path;
        std::int32_t offset;
        std::int16_t code;
        std::string words;  // what the user is told about the file
    };
    const Case cases[] = {
        {"the image", "PACK", 20, kDriverReady, ""},
        {"a missing file: 40 + ENOENT", "MISSING", 0, 42, "MISSING, the driver pack, is missing"},
        {"not a bare file name: 40 + EINVAL", "PACK/X", 0, 40 + EINVAL, "is not a regular file"},
        {"zeros where no image is", "PACK", 0, kDriverCorrupt,
         "PACK, the driver pack, holds no driver image at byte 0"},
        {"past the end", "PACK", 5000, kDriverCorrupt, "holds no driver image at byte 5000"},
        {"a folder is refused at once: 40 + EISDIR", "FOLDER", 0, 40 + EISDIR, "is a folder, not a file"},
        {"a FIFO is refused at once: 40 + EINVAL", "FIFO", 0, 40 + EINVAL,
         "FIFO, the driver pack, is not a regular file"},
        {"a link to itself: 40 + ELOOP", "LOOP", 0, 40 + ELOOP, "is a link that leads round in a loop"},
        {"a negative offset", "PACK", -4, kDriverReadFailure, "ends before the driver image at byte -4 does"},
    };
    PosixDataFolder folder(scratch.Path());
    for (const Case& c : cases) {
        const std::int16_t code = ReadDriverImage(folder, c.path, c.offset).code;
        EXPECT_EQ(code, c.code) << c.what;
        const std::string words = DriverLoadProblem(c.path, c.offset, code);
        // find with an empty string always succeeds, so for the ready case only this emptiness
        // check has force: its wording must be empty.
        EXPECT_EQ(words.empty(), c.words.empty()) << c.what << ": " << words;
        EXPECT_NE(words.find(c.words), std::string::npos) << c.what << ": " << words;
    }

    // The identification text is there, the file ends before the rest of the image.
    scratch.WriteFile("SHORT", std::vector<std::uint8_t>(image.begin(), image.begin() + 40));
    // These 40 bytes hold the full identification text but stop before the rest. That gives a read
    // failure, not corrupt, matching the truncation test.
    EXPECT_EQ(ReadDriverImage(folder, "SHORT", 0).code, kDriverReadFailure);
}

// Inputs the fuzzer found, kept so what they showed stays true.
TEST(DriverPack, WhatFuzzingFoundStaysRight) {
    struct Case {
        const char* file;
        std::int16_t code;
        std::string deviceName;
    };
    const Case cases[] = {
        // Bytes after the end of the device's name are not part of it; written back, the
        // name is zero-padded and reads the same.
        {"driver-image-name-with-bytes-after-its-end", kDriverReady, "Warm: 8-bit stereo 22 kHz"},
    };
    for (const Case& c : cases) {
        const DriverLoad load = ParseDriverImage(testing::ReadTestFile(std::string("sound/fuzz-cases/") + c.file));
        ASSERT_EQ(load.code, c.code) << c.file;
        if (load.code != kDriverReady) continue;
        EXPECT_EQ(load.image.deviceName, c.deviceName) << c.file;
        // Writing the parsed image back and parsing it again must keep the name and rate. This
        // shows the bytes stored after the name's end are not carried into the name.
        const DriverLoad again = ParseDriverImage(EncodeDriverImage(load.image));
        EXPECT_EQ(again.code, kDriverReady) << c.file;
        EXPECT_EQ(again.image.deviceName, load.image.deviceName) << c.file;
        EXPECT_EQ(again.image.profile.rate, load.image.profile.rate) << c.file;
    }
}

}  // namespace
}  // namespace zavro
