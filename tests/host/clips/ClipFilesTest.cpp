// The clips read back as players read them, GIF and APNG through FFmpeg, WebP through
// libwebp's own demuxer and decoder (FFmpeg cannot read an animated WebP): every frame kept
// equals the show's picture of its retrace, pixel for pixel, and the clip lasts as long as its
// range.

#include <webp/demux.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "driver/Program.h"
#include "host/clips/ClipPicture.h"
#include "host/clips/ClipSize.h"
#include "host/clips/GifWriter.h"
#include "host/clips/WebpTiming.h"
#include "host/clips/WebpWriter.h"
#include "host/export/ApngWriter.h"
#include "tests/TestSupport.h"
#include "tests/VideoFile.h"

namespace zavro {
namespace {

using testing::DecodedFrame;
using testing::DecodeWithFfmpeg;

// An APNG frame's delays as its file gives them, a fraction of a second each: FFmpeg's demuxer
// rounds them to 1/100000 s.
std::vector<std::pair<int, int>> ApngDelays(const std::string& path) {
    // Walks the PNG chunks and returns each fcTL chunk's delay as a (numerator, denominator) pair,
    // in file order.
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Reads `size` bytes at `at` as a big-endian unsigned number.
    const auto number = [&](std::size_t at, int size) {
        int value = 0;
        for (int i = 0; i < size; ++i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
        return value;
    };
    std::vector<std::pair<int, int>> delays;
    // Chunks start after the 8-byte signature. Each chunk is a 4-byte length, a 4-byte type, the
    // data and a 4-byte CRC, hence the step of 12 + length.
    for (std::size_t chunk = 8; chunk + 8 <= bytes.size();) {
        const auto length = static_cast<std::size_t>(number(chunk, 4));
        if (std::string(bytes.begin() + static_cast<std::ptrdiff_t>(chunk) + 4,
                        bytes.begin() + static_cast<std::ptrdiff_t>(chunk) + 8) == "fcTL") {
            // Inside fcTL's data, the delay numerator sits at offset 20 and the denominator at 22,
            // each 2 bytes.
            delays.emplace_back(number(chunk + 8 + 20, 2), number(chunk + 8 + 22, 2));
        }
        chunk += 12 + length;
    }
    return delays;
}

// Decodes every frame of the animated WebP to full-canvas RGBA. Each frame starts where the
// previous one ended, because the decoder reports only each frame's end time, in milliseconds.
// Throws if the file cannot be read or decoded.
std::vector<DecodedFrame> DecodeWebp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const WebPData data{bytes.data(), bytes.size()};
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    options.color_mode = MODE_RGBA;
    const std::unique_ptr<WebPAnimDecoder, decltype(&WebPAnimDecoderDelete)> decoder(
        WebPAnimDecoderNew(&data, &options), &WebPAnimDecoderDelete);
    if (!decoder) throw std::runtime_error("cannot read " + path);
    WebPAnimInfo info;
    WebPAnimDecoderGetInfo(decoder.get(), &info);
    EXPECT_EQ(info.loop_count, 0u) << "loops forever";
    std::vector<DecodedFrame> frames;
    int previousEnd = 0;
    while (WebPAnimDecoderHasMoreFrames(decoder.get())) {
        std::uint8_t* rgba = nullptr;
        int end = 0;
        if (!WebPAnimDecoderGetNext(decoder.get(), &rgba, &end)) throw std::runtime_error("cannot decode " + path);
        DecodedFrame frame{static_cast<int>(info.canvas_width),
                           static_cast<int>(info.canvas_height),
                           {},
                           previousEnd / 1000.0,
                           end / 1000.0};
        for (std::size_t pixel = 0; pixel < std::size_t{info.canvas_width} * info.canvas_height; ++pixel) {
            const std::uint8_t* p = rgba + pixel * 4;
            // Alpha is dropped and the colour packed as 0xRRGGBB, the form the expected pictures
            // use.
            frame.colors.push_back(std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2]);
        }
        frames.push_back(std::move(frame));
        previousEnd = end;
    }
    return frames;
}

// Counts the positions where the two pictures differ, over a's length; b must be at least as long.
std::size_t DifferingCount(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
    return count;
}

// Well under a retrace's 14 ms.
constexpr double kTimeTolerance = 1e-6;

// A run of retraces, from and until both included, so a range covers until - from + 1 frames.
struct ClipRange {
    const char* name;
    std::int64_t from;
    std::int64_t until;
};

// Lets gtest print a parameter by its name.
std::ostream& operator<<(std::ostream& out, const ClipRange& range) { return out << range.name; }

// One run over a range, written to all three clips; the show's picture of every retrace kept.
class ClipFilesTest : public ::testing::TestWithParam<ClipRange> {
protected:
    testing::TemporaryFolder folder;
    MemoryDataFolder data;
    // Filled by Record, one entry per frame, in retrace order.
    std::vector<std::vector<std::uint32_t>> expected;  // the clip's colours of each retrace
    std::vector<Frame> frames;
    std::pair<int, int> size;

    std::string PathOf(const std::string& name) const { return (folder.Path() / name).string(); }

    // Runs the show headless over the range and feeds every retrace's frame to the GIF, WebP and
    // APNG writers, numbered from 0 at range.from. It then builds the expected picture of each
    // frame at the clip size chosen for the first frame's screen. Complete is given the frame
    // count and runs on all writers before any Commit.
    void Record() {
        testing::DataFiles(data).CopyGeneratedFiles();
        const ClipRange range = GetParam();
        HeadlessHost host(data, {{"1", std::nullopt}});
        host.BeginAt(range.from, VirtualAudioSink::Unheard::Skipped);
        host.StopAfterRetrace(range.until);
        std::vector<std::unique_ptr<ClipWriter>> writers;
        writers.push_back(std::make_unique<GifWriter>(PathOf("clip.gif"), std::nullopt));
        writers.push_back(std::make_unique<WebpWriter>(PathOf("clip.webp"), std::nullopt));
        writers.push_back(std::make_unique<ApngWriter>(PathOf("clip.apng"), std::nullopt));
        host.SetFrameObserver([&](std::int64_t retrace, const Frame& frame) {
            for (const auto& writer : writers) writer->AddFrame(retrace - range.from, frame);
            frames.push_back(frame);
        });
        RunProgram(host);
        // A missing or extra retrace would misalign every comparison below, so this stops the
        // test.
        ASSERT_EQ(static_cast<std::int64_t>(frames.size()), range.until - range.from + 1);
        size = ClipSizeFor(frames.front().screen, std::nullopt);
        ClipPicture picture;
        for (const Frame& frame : frames) {
            MakeClipPicture(frame, size.first, size.second, picture);
            expected.push_back(picture.colors);
        }
        for (const auto& writer : writers) writer->Complete(static_cast<std::int64_t>(frames.size()));
        for (const auto& writer : writers) writer->Commit();
    }

    std::int64_t Retraces() const { return static_cast<std::int64_t>(expected.size()); }

    // Every frame covers the retraces that begin while it shows, and shows each one's picture.
    void ExpectEveryRetrace(const std::vector<DecodedFrame>& decoded,
                            const std::function<double(std::int64_t)>& startOf, const std::string& format) {
        std::int64_t retrace = 0;
        for (const DecodedFrame& frame : decoded) {
            ASSERT_EQ(frame.width, size.first) << format;
            ASSERT_EQ(frame.height, size.second) << format;
            ASSERT_LT(retrace, Retraces()) << format;
            EXPECT_NEAR(frame.start, startOf(retrace), kTimeTolerance) << format << " frame at retrace " << retrace;
            while (retrace < Retraces() && startOf(retrace) < frame.end - kTimeTolerance) {
                if (frame.colors != expected[static_cast<std::size_t>(retrace)]) {
                    ADD_FAILURE() << format << " at retrace " << retrace << ": "
                                  << DifferingCount(frame.colors, expected[static_cast<std::size_t>(retrace)])
                                  << " pixels differ";
                    // Stops at the first mismatch, so one wrong picture reports once instead of
                    // for every later retrace.
                    return;
                }
                ++retrace;
            }
        }
        EXPECT_EQ(retrace, Retraces()) << format;
        // The last frame must end where the retrace after the range would begin.
        EXPECT_NEAR(decoded.back().end, startOf(Retraces()), kTimeTolerance) << format << " lasts as long as its range";
    }
};

// What each range is chosen to show.
void ExpectTheRangeShowsWhatItIsNamedFor(const ClipRange& range, const std::vector<Frame>& frames) {
    // Checks the range's frames against its name: only TextScreen is off the graphics screen,
    // PaletteOnly keeps its pixels and changes only the DAC, and SceneChange changes its pixels.
    const std::string name = range.name;
    const bool text = frames.front().screen != Screen::Graphics;
    EXPECT_EQ(text, name == "TextScreen");
    const bool samePixels = std::ranges::all_of(frames, [&](const Frame& frame) {
        return frame.videoMemory == frames.front().videoMemory && frame.textCells == frames.front().textCells;
    });
    const bool samePalette =
        std::ranges::all_of(frames, [&](const Frame& frame) { return frame.dac == frames.front().dac; });
    if (name == "PaletteOnly") {
        EXPECT_TRUE(samePixels && !samePalette) << "only the palette changes";
    }
    if (name == "SceneChange") {
        EXPECT_FALSE(samePixels) << "the pixels change";
    }
}

TEST_P(ClipFilesTest, EveryFrameIsTheShowsPictureAndTheClipLastsAsLongAsItsRange) {
    ASSERT_NO_FATAL_FAILURE(Record());
    ExpectTheRangeShowsWhatItIsNamedFor(GetParam(), frames);
    // Each APNG frame lasts a whole number of retraces, exactly.
    std::vector<DecodedFrame> apng = DecodeWithFfmpeg(PathOf("clip.apng"));
    const std::vector<std::pair<int, int>> delays = ApngDelays(PathOf("clip.apng"));
    // One fcTL per decoded frame lets the exact delays replace FFmpeg's rounded timestamps below.
    ASSERT_EQ(delays.size(), apng.size());
    int retraces = 0;
    for (std::size_t frame = 0; frame < apng.size(); ++frame) {
        const auto [numerator, denominator] = delays[frame];
        // A delay is a whole number of retraces only when numerator·70 divides by the denominator:
        // 1/35 gives 2 retraces, but 1/100 fails.
        ASSERT_EQ(numerator * 70 % denominator, 0)
            << "APNG frame " << frame << " lasts " << numerator << "/" << denominator;
        apng[frame].start = retraces / 70.0;
        retraces += numerator * 70 / denominator;
        apng[frame].end = retraces / 70.0;
    }
    ExpectEveryRetrace(
        apng, [](std::int64_t retrace) { return static_cast<double>(retrace) / 70.0; }, "APNG");
    ExpectEveryRetrace(
        DecodeWebp(PathOf("clip.webp")),
        [](std::int64_t retrace) { return static_cast<double>(WebpTimestamp(retrace)) / 1000.0; }, "WebP");

    // The GIF shows 5 of every 7 retraces for 20 ms each: each 20 ms shows a picture of its
    // group of 7, in the show's order.
    const std::vector<DecodedFrame> gif = DecodeWithFfmpeg(PathOf("clip.gif"));
    std::int64_t retrace = 0;
    for (const DecodedFrame& frame : gif) {
        // Steps through the frame in 20 ms slots. Every 5 slots form one group of 7 retraces: the
        // slot at 0.14 s is slot 7, which is group 1, retraces 7 to 13.
        for (double slot = frame.start; slot < frame.end - 1e-6; slot += 0.02) {
            const std::int64_t group = std::llround(slot / 0.02) / 5;
            // The retrace only moves forward, so the slots must show the group's pictures in the
            // show's order.
            retrace = std::max(retrace, group * 7);
            while (retrace < std::min(group * 7 + 7, Retraces()) &&
                   frame.colors != expected[static_cast<std::size_t>(retrace)]) {
                ++retrace;
            }
            ASSERT_LT(retrace, std::min(group * 7 + 7, Retraces())) << "GIF at " << slot << " s";
        }
    }
    // 7 retraces last 100 ms, the same as 5 slots, so the GIF's length should match the range's to
    // within a slot's rounding.
    EXPECT_NEAR(gif.back().end, static_cast<double>(Retraces()) / 70.0, 0.010) << "GIF lasts as long as its range";
}

// A frame of the graphics screen whose pixel `picture` is lit, one picture each.
Frame PictureFrame(int picture) {
    // DAC entry 1's red is set to full, so pixel value 1 is pure red and every other pixel stays
    // black.
    Frame frame;
    frame.screen = Screen::Graphics;
    frame.dac[3] = 63;
    frame.videoMemory[static_cast<std::size_t>(picture)] = 1;
    return frame;
}

// Each group of 7 retraces has only 5 distinct pictures, one per 20 ms slot. All 15 must survive,
// each for one slot. The clip size is 320 x 200, the screen's own, so picture i is lit at pixel
// index i.
TEST(GifDropTest, ARangeWhereTwoOfSevenRetracesRepeatLosesNoPicture) {
    testing::TemporaryFolder folder;
    const std::string path = (folder.Path() / "repeats.gif").string();
    GifWriter gif(path, std::pair{320, 200});
    // 0 1 1 2 3 3 4 | 5 6 6 7 8 8 9 | 10 11 11 12 13 13 14
    const int pattern[] = {0, 1, 1, 2, 3, 3, 4};
    std::int64_t retrace = 0;
    for (int group = 0; group < 3; ++group) {
        for (const int step : pattern) gif.AddFrame(retrace++, PictureFrame(group * 5 + step));
    }
    gif.Complete(retrace);
    gif.Commit();
    EXPECT_EQ(gif.LostPictures(), 0);
    const std::vector<DecodedFrame> decoded = DecodeWithFfmpeg(path);
    ASSERT_EQ(decoded.size(), 15u);
    for (std::size_t picture = 0; picture < decoded.size(); ++picture) {
        EXPECT_EQ(decoded[picture].colors[picture], 0xFF0000u) << "picture " << picture;
        EXPECT_EQ(std::ranges::count(decoded[picture].colors, 0xFF0000u), 1) << "picture " << picture;
        EXPECT_NEAR(decoded[picture].end - decoded[picture].start, 0.02, 1e-6);
    }
}

// 14 distinct retraces make 2 groups with 5 slots each: 10 frames are kept and 4 pictures cannot
// be shown.
TEST(GifDropTest, RetracesThatCannotAllBeShownAreCounted) {
    testing::TemporaryFolder folder;
    GifWriter gif((folder.Path() / "lost.gif").string(), std::pair{320, 200});
    for (int retrace = 0; retrace < 14; ++retrace) gif.AddFrame(retrace, PictureFrame(retrace));
    gif.Complete(14);
    EXPECT_EQ(gif.Frames(), 10);
    EXPECT_EQ(gif.LostPictures(), 4);
}

// The test name for each range is its name.
INSTANTIATE_TEST_SUITE_P(Ranges, ClipFilesTest,
                         ::testing::Values(ClipRange{"TextScreen", 18440, 18446}, ClipRange{"PaletteOnly", 3800, 3869},
                                           ClipRange{"SceneChange", 3780, 3849}),
                         [](const auto& range) { return std::string(range.param.name); });

}  // namespace
}  // namespace zavro
