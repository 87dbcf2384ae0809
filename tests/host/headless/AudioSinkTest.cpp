/*
 * Checks two things. The virtual audio sink pulls frames from its source in step with virtual
 * retrace time. The WAV writer pads unrendered spans with silence, streams long silence without
 * holding it, refuses sizes past 32 bits and removes files never finished. The tests drive the
 * sink only through AdvanceTo with retrace counts. At 70 retraces a second, 630 stereo frames fall
 * due per retrace at 44100 Hz. The listener receives each block's first frame number, so the tests
 * can check where rendering stands.
 */
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/headless/VirtualAudioSink.h"
#include "host/headless/WavWriter.h"
#include "tests/TestSupport.h"

namespace zavro {
namespace {

TEST(VirtualAudioSink, RendersTheFramesDueByEachRetraceWithoutDrift) {
    struct Counter : AudioSource {
        std::int64_t frames = 0;
        void Render(std::span<std::int16_t> samples) override {
            // The format is stereo, so each frame is two samples.
            frames += static_cast<std::int64_t>(samples.size()) / 2;
        }
    } source;
    VirtualAudioSink sink;
    std::vector<std::int64_t> firstFrames;
    sink.SetListener(
        [&](const AudioFormat&, std::int64_t first, std::span<const std::int16_t>) { firstFrames.push_back(first); });
    // Time advanced before Open sets the starting point, so the first block begins at frame 3 ×
    // 630 = 1890.
    sink.AdvanceTo(3);
    ASSERT_TRUE(sink.Open({44100, 2, 16}, source));
    sink.Start();
    for (std::int64_t retrace = 4; retrace <= 7003; ++retrace) sink.AdvanceTo(retrace);
    // Due frames are counted from the total, not summed per retrace: 7003 × 630 − 1890 = 4410000.
    EXPECT_EQ(source.frames, 7003 * 44100 / 70 - 3 * 44100 / 70);
    EXPECT_EQ(firstFrames.front(), 3 * 44100 / 70);

    sink.Stop();
    sink.AdvanceTo(8000);
    EXPECT_EQ(source.frames, 7003 * 44100 / 70 - 3 * 44100 / 70) << "a stopped sink renders nothing";
    sink.Start();
    sink.AdvanceTo(8001);
    // After a stop, rendering resumes where virtual time is, at 8000 × 630 = 5040000. It does not
    // resume where it stopped at 7003.
    EXPECT_EQ(firstFrames.back(), 8000 * 44100 / 70) << "it picks up where time stands";

    sink.SetListener(nullptr);
    const std::int64_t heard = source.frames;
    // Without a listener the sink renders nothing, yet its position still follows time.
    sink.AdvanceTo(9000);
    EXPECT_EQ(source.frames, heard) << "with nobody listening nothing is mixed";
    sink.SetListener(
        [&](const AudioFormat&, std::int64_t first, std::span<const std::int16_t>) { firstFrames.push_back(first); });
    sink.AdvanceTo(9001);
    EXPECT_EQ(firstFrames.back(), 9000 * 44100 / 70) << "but time went on";

    // With no device present, both Probe and Open refuse the format.
    sink.SetDevicePresent(false);
    EXPECT_FALSE(sink.Probe({44100, 2, 16}));
    EXPECT_FALSE(sink.Open({44100, 2, 16}, source));
}

TEST(WavWriter, FillsWhatWasNotRenderedWithSilenceAndEndsAtTheLastRetrace) {
    const testing::ScratchDirectory scratch;
    {
        WavWriter wav(scratch.Path() + "/out.wav");
        const std::vector<std::int16_t> block = {100, -100, 200, -200};
        // Four samples are two stereo frames, placed at frame 10. The header checks below show
        // that the first format's rate, 22050, stays for the file and the sample size is 16 bits.
        wav.Write({22050, 2, 8}, 10, block);
        // A later block in another format is refused.
        EXPECT_THROW(wav.Write({44100, 2, 16}, 12, block), std::runtime_error);
        // The end is reached at retrace 7, giving 7 × 22050 / 70 = 2205 frames, so the file is 44
        // + 2205 × 4 = 8864 bytes.
        wav.Finish(7, {44100, 2, 16});
    }
    const std::vector<std::uint8_t> bytes = scratch.ReadFile("out.wav");
    const auto u32 = [&](std::size_t at) {
        // The top byte is widened to unsigned before the shift by 24, since a promoted int could
        // overflow there.
        return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
    };
    const std::uint32_t frames = 7 * 22050 / 70;
    ASSERT_EQ(bytes.size(), 44 + frames * 4);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(u32(4), 36 + frames * 4);
    EXPECT_EQ(u32(24), 22050u);
    EXPECT_EQ(bytes[22], 2) << "channels";
    EXPECT_EQ(bytes[34], 16) << "bits";
    EXPECT_EQ(u32(40), frames * 4);
    // The last byte before frame 10, at offset 44 + 40 − 1, is padding silence.
    EXPECT_EQ(bytes[44 + 10 * 4 - 1], 0);
    EXPECT_EQ(bytes[44 + 10 * 4], 100);
    // As little-endian 16-bit, −100 is 0xFF9C, so its low byte is 156.
    EXPECT_EQ(bytes[44 + 10 * 4 + 2], 156) << "-100, low byte";
}

// However far virtual time jumps, the sound comes in blocks of bounded size, one after the
// other.
TEST(VirtualAudioSink, ALongStepOfTimeIsRenderedInBoundedBlocks) {
    struct Silence : AudioSource {
        void Render(std::span<std::int16_t>) override {}
    } source;
    VirtualAudioSink sink;
    std::int64_t next = 0;
    std::size_t largest = 0;
    sink.SetListener([&](const AudioFormat&, std::int64_t first, std::span<const std::int16_t> samples) {
        EXPECT_EQ(first, next);
        next = first + static_cast<std::int64_t>(samples.size()) / 2;
        largest = std::max(largest, samples.size());
    });
    ASSERT_TRUE(sink.Open({44100, 2, 16}, source));
    sink.Start();
    // Sixty seconds of retraces is 60 × 44100 = 2646000 frames, which must arrive in blocks with
    // no gap or overlap.
    sink.AdvanceTo(70 * 60);
    EXPECT_EQ(next, 60 * 44100);
    // The bound is counted in samples, so it is the frame limit times two channels.
    EXPECT_LE(largest, static_cast<std::size_t>(VirtualAudioSink::kMostFramesPerBlock * 2));
}

std::int64_t PeakResidentKilobytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // The peak only grows, so the difference across the block is the most memory the writer added.
    return usage.ru_maxrss;
}

// A run that stays silent a long time (the title screen waits for its key) costs the writer
// no more memory than a short one.
TEST(WavWriter, WritesALongSilenceWithoutHoldingIt) {
    const testing::ScratchDirectory scratch;
    const std::int64_t before = PeakResidentKilobytes();
    {
        WavWriter wav(scratch.Path() + "/out.wav");
        wav.Finish(60000, {44100, 2, 16});  // 151 MB of silence
    }
    EXPECT_LT(PeakResidentKilobytes() - before, 32 * 1024);
    // The file holds 60000 × 630 frames of 4 bytes each, 151200000 bytes after the header.
    EXPECT_EQ(std::filesystem::file_size(scratch.Path() + "/out.wav"), 44u + 60000u * 630u * 4u);
}

// A WAV file's sizes are 32-bit: sound at 44.1 kHz in stereo fills 4 GiB after about 6 hours
// 45 minutes. The writer says so before it writes past the limit, and leaves no file.
TEST(WavWriter, RefusesSoundPastFourGibibytesBeforeWritingIt) {
    const AudioFormat stereo{44100, 2, 16};
    // The 44-byte header and the sound must fit in 0xFFFFFFFF bytes: (4294967295 − 44) / 4 =
    // 1073741812 frames, which is 405 minutes at 44100 Hz.
    EXPECT_EQ(WavWriter::MostFrames(stereo), (0xFFFFFFFFll - 44) / 4);
    EXPECT_EQ(WavWriter::MostFrames(stereo) / 44100 / 60, 6 * 60 + 45);

    struct Case {
        const char* what;
        void (*write)(WavWriter& wav, const AudioFormat& format);
    };
    const Case cases[] = {
        {"a block past the limit",
         [](WavWriter& wav, const AudioFormat& format) {
             const std::vector<std::int16_t> block(4, 0);
             // Two frames starting one short of the limit end one frame past it.
             wav.Write(format, WavWriter::MostFrames(format) - 1, block);
         }},
        {"silence to the end past the limit",
         [](WavWriter& wav, const AudioFormat& format) { wav.Finish(1800000, format); }},
    };
    for (const Case& c : cases) {
        const testing::ScratchDirectory scratch;
        {
            WavWriter wav(scratch.Path() + "/out.wav");
            try {
                c.write(wav, stereo);
                ADD_FAILURE() << c.what << " was written";
            } catch (const std::runtime_error& error) {
                EXPECT_NE(std::string(error.what()).find("4 GiB"), std::string::npos) << error.what();
            }
            std::uintmax_t written = 0;
            for (const auto& entry : std::filesystem::directory_iterator(scratch.Path())) written += entry.file_size();
            // At most the header may have reached the disk before the refusal.
            EXPECT_LE(written, 44u) << c.what;
        }
        // The writer is destroyed without Finish, so nothing is left.
        EXPECT_TRUE(std::filesystem::is_empty(scratch.Path())) << c.what;
    }
}

TEST(WavWriter, AFileNeverFinishedIsNotLeftBehind) {
    const testing::ScratchDirectory scratch;
    {
        WavWriter wav(scratch.Path() + "/out.wav");
        const std::vector<std::int16_t> block = {100, -100};
        wav.Write({44100, 2, 16}, 0, block);
    }
    // Written blocks without Finish leave no file.
    EXPECT_TRUE(std::filesystem::is_empty(scratch.Path()));
}

}  // namespace
}  // namespace zavro
