/*
 * Tests the virtual audio sink, which pulls frames from an AudioSource on the 70 Hz retrace clock,
 * and the WAV writer. The sink test drives AdvanceTo through opening, starting, stopping, a
 * removed listener and a missing device. The writer test writes one block at frame 10, finishes
 * the file at retrace 7, and checks its header and sample bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/VirtualAudioSink.h"
#include "host/WavWriter.h"
#include "tests/TestSupport.h"

namespace zavro {
namespace {

TEST(VirtualAudioSink, RendersTheFramesDueByEachRetraceWithoutDrift) {
    struct Counter : AudioSource {
        std::int64_t frames = 0;
        // Two channels, so each frame is two samples.
        void Render(std::span<std::int16_t> samples) override { frames += static_cast<std::int64_t>(samples.size()) / 2; }
    } source;
    VirtualAudioSink sink;
    std::vector<std::int64_t> firstFrames;
    sink.SetListener([&](const AudioFormat&, std::int64_t first, std::span<const std::int16_t>) { firstFrames.push_back(first); });
    // Time moves to retrace 3 before the sink is opened, so rendering starts at that retrace's
    // frame.
    sink.AdvanceTo(3);
    ASSERT_TRUE(sink.Open({44100, 2, 16}, source));
    sink.Start();
    for (std::int64_t retrace = 4; retrace <= 7003; ++retrace) sink.AdvanceTo(retrace);
    // 44100 / 70 is 630 frames a retrace, so 7003 * 630 - 3 * 630 = 4410000. Every frame is due
    // and none is lost or doubled.
    EXPECT_EQ(source.frames, 7003 * 44100 / 70 - 3 * 44100 / 70);
    EXPECT_EQ(firstFrames.front(), 3 * 44100 / 70);

    sink.Stop();
    sink.AdvanceTo(8000);
    EXPECT_EQ(source.frames, 7003 * 44100 / 70 - 3 * 44100 / 70) << "a stopped sink renders nothing";
    sink.Start();
    sink.AdvanceTo(8001);
    // After a restart rendering begins at 8000 * 630, skipping the stopped span rather than
    // catching it up.
    EXPECT_EQ(firstFrames.back(), 8000 * 44100 / 70) << "it picks up where time stands";

    sink.SetListener(nullptr);
    const std::int64_t heard = source.frames;
    sink.AdvanceTo(9000);
    EXPECT_EQ(source.frames, heard) << "with nobody listening nothing is mixed";
    sink.SetListener([&](const AudioFormat&, std::int64_t first, std::span<const std::int16_t>) { firstFrames.push_back(first); });
    sink.AdvanceTo(9001);
    EXPECT_EQ(firstFrames.back(), 9000 * 44100 / 70) << "but time went on";

    sink.SetDevicePresent(false);
    EXPECT_FALSE(sink.Probe({44100, 2, 16}));
    EXPECT_FALSE(sink.Open({44100, 2, 16}, source));
}

TEST(WavWriter, FillsWhatWasNotRenderedWithSilenceAndEndsAtTheLastRetrace) {
    const testing::ScratchDirectory scratch;
    {
        WavWriter wav(scratch.Path() + "/out.wav");
        const std::vector<std::int16_t> block = {100, -100, 200, -200};
        // The first write fixes the file's format and places the block at frame 10.
        wav.Write({22050, 2, 8}, 10, block);
        EXPECT_THROW(wav.Write({44100, 2, 16}, 12, block), std::runtime_error);
        wav.Finish(7, {44100, 2, 16});
    }
    const std::vector<std::uint8_t> bytes = scratch.ReadFile("out.wav");
    const auto u32 = [&](std::size_t at) { return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24; };
    const std::uint32_t frames = 7 * 22050 / 70;
    // The file ends at retrace 7 at the first write's rate: 7 * 22050 / 70 = 2205 frames of 4
    // bytes after the 44-byte header.
    ASSERT_EQ(bytes.size(), 44 + frames * 4);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(u32(4), 36 + frames * 4);
    EXPECT_EQ(u32(24), 22050u);
    EXPECT_EQ(bytes[22], 2) << "channels";
    EXPECT_EQ(bytes[34], 16) << "bits";
    EXPECT_EQ(u32(40), frames * 4);
    // Frames 0 to 9 were never written and are filled with silence, so the last byte of frame 9 is
    // 0.
    EXPECT_EQ(bytes[44 + 10 * 4 - 1], 0);
    EXPECT_EQ(bytes[44 + 10 * 4], 100);
    // -100 as a little-endian 16-bit sample is 0xFF9C, so its low byte is 156.
    EXPECT_EQ(bytes[44 + 10 * 4 + 2], 156) << "-100, low byte";
}

}  // namespace
}  // namespace zavro
