// A recording's hashes must be those of its dumps: the hash is FNV-1a 64 over the dump's
// bytes after the magic, however the hasher saves work between frames.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "host/headless/FrameDump.h"
#include "tests/TestSupport.h"

namespace zavro {
namespace {

TEST(FrameDump, HashesAreThoseOfTheDumpBytesAfterTheMagicThroughAnyRunOfFrames) {
    testing::ScratchDirectory scratch;
    Frame frame;
    frame.screen = Screen::Graphics;
    FrameHasher hasher;
    std::uint64_t videoMemoryVersion = 1;

    // Each step changes one part of the frame; video memory changes only with its version.
    struct Step {
        const char* what;
        void (*change)(Frame&);
        bool videoMemoryChanged;
    };
    const std::vector<Step> steps = {
        {"first frame", [](Frame&) {}, false},
        {"palette", [](Frame& f) { f.dac[5] = 63; }, false},
        {"pixel", [](Frame& f) { f.videoMemory[100] = 9; }, true},
        {"cursor", [](Frame& f) { f.cursorColumn = 41; }, false},
        {"text cells", [](Frame& f) { f.textCells[0] = 'A'; }, false},
        {"screen", [](Frame& f) { f.screen = Screen::Text80; }, false},
        {"hidden bytes", [](Frame& f) { f.videoMemory[65535] = 1; }, true},
    };
    for (const Step& step : steps) {
        step.change(frame);
        if (step.videoMemoryChanged) ++videoMemoryVersion;
        WriteFrameDump(scratch.Path() + "/frame.zvd", frame);
        const std::vector<std::uint8_t> dump = scratch.ReadFile("frame.zvd");
        ASSERT_EQ(dump.size(), 4u + 4u + 65536u + 768u + 4000u) << step.what;
        EXPECT_EQ(std::vector<std::uint8_t>(dump.begin(), dump.begin() + 4),
                  (std::vector<std::uint8_t>{'Z', 'V', 'D', '1'}));
        const std::uint64_t expected = testing::FnvOfDumpAfterMagic(dump);
        EXPECT_EQ(HashFrame(frame), expected) << step.what;
        EXPECT_EQ(hasher.Hash(frame, videoMemoryVersion), expected) << step.what;
    }
}

// FNV-1a byte by byte over the frame's dump bytes after the magic, built here without the
// writer.
std::uint64_t PlainFrameHash(const Frame& frame) {
    std::vector<std::uint8_t> dump(4, 0);  // where the magic goes, which the hash leaves out
    dump.insert(dump.end(),
                {static_cast<std::uint8_t>(frame.screen), frame.cursorRow, frame.cursorColumn, frame.textColor});
    dump.insert(dump.end(), frame.videoMemory.begin(), frame.videoMemory.end());
    dump.insert(dump.end(), frame.dac.begin(), frame.dac.end());
    dump.insert(dump.end(), frame.textCells.begin(), frame.textCells.end());
    return testing::FnvOfDumpAfterMagic(dump);
}

// The hasher keeps work from frame to frame (block states, the bytes it last saw); each step
// changes the frame the way a show does and must still give the plain hash. Video memory
// changes only with its version, though the version may change with nothing changed.
TEST(FrameDump, HasherResumingAtChangedBlocksGivesThePlainHash) {
    struct Step {
        std::string what;
        void (*change)(Frame&);
        bool videoMemoryVersionChanges;
    };
    const auto noise = [](Frame& f) {
        std::mt19937 random(7);
        for (std::uint8_t& byte : f.videoMemory) byte = static_cast<std::uint8_t>(random() % 3 == 0 ? 0 : random());
    };
    const std::vector<Step> steps = {
        {"all zeros", [](Frame& f) { f.screen = Screen::Graphics; }, false},
        {"the same frame again", [](Frame&) {}, false},
        {"a new version, nothing changed", [](Frame&) {}, true},
        {"a zero run across block edges",
         [](Frame& f) {
             f.videoMemory[250] = 1;
             f.videoMemory[1030] = 2;
         },
         true},
        {"a change in the last block only", [](Frame& f) { f.videoMemory[65535] = 3; }, true},
        {"the first byte", [](Frame& f) { f.videoMemory[0] = 4; }, true},
        {"noise everywhere", noise, true},
        {"a middle block", [](Frame& f) { f.videoMemory[32768 + 17] ^= 0x55; }, true},
        {"a block back to its earlier bytes", [](Frame& f) { f.videoMemory[32768 + 17] ^= 0x55; }, true},
        {"the palette only",
         [](Frame& f) {
             f.dac[767] = 63;
             f.dac[0] = 1;
         },
         false},
        {"the palette back",
         [](Frame& f) {
             f.dac[767] = 0;
             f.dac[0] = 0;
         },
         false},
        {"the text colour", [](Frame& f) { f.textColor = 12; }, false},
        {"the last block after a new header", [](Frame& f) { f.videoMemory[65534] = 9; }, true},
        {"a clear screen", [](Frame& f) { f.videoMemory.fill(0); }, true},
        {"the text screen",
         [](Frame& f) {
             f.screen = Screen::Text80;
             f.textCells.fill(' ');
         },
         false},
        {"a character",
         [](Frame& f) {
             f.textCells[162] = 'Z';
             f.textCells[163] = 0x1F;
         },
         false},
        {"the cursor",
         [](Frame& f) {
             f.cursorRow = 2;
             f.cursorColumn = 3;
         },
         false},
        {"the same text frame again", [](Frame&) {}, false},
        {"the 40-column screen", [](Frame& f) { f.screen = Screen::Text40; }, false},
    };
    Frame frame;
    FrameHasher hasher;
    std::uint64_t videoMemoryVersion = 0;
    for (const Step& step : steps) {
        step.change(frame);
        if (step.videoMemoryVersionChanges) ++videoMemoryVersion;
        EXPECT_EQ(hasher.Hash(frame, videoMemoryVersion), PlainFrameHash(frame)) << step.what;
        EXPECT_EQ(HashFrame(frame), PlainFrameHash(frame)) << step.what;
    }
}

}  // namespace
}  // namespace zavro
