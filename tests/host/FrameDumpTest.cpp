// A recording's hashes must be those of its dumps: the hash is FNV-1a 64 over the dump's
// bytes after the magic, however the hasher saves work between frames.

#include <cstdint>
#include <vector>

#include "host/FrameDump.h"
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
        EXPECT_EQ(std::vector<std::uint8_t>(dump.begin(), dump.begin() + 4), (std::vector<std::uint8_t>{'Z', 'V', 'D', '1'}));
        const std::uint64_t expected = testing::FnvOfDumpAfterMagic(dump);
        EXPECT_EQ(HashFrame(frame), expected) << step.what;
        EXPECT_EQ(hasher.Hash(frame, videoMemoryVersion), expected) << step.what;
    }
}

}  // namespace
}  // namespace zavro
