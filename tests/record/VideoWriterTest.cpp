// The video writer on frames made by hand: colours that stay where they belong after the
// codec, lossless pictures exact to the pixel, repeats that cost nothing, files that appear
// only when complete.

#include <gtest/gtest.h>

#include <sys/stat.h>

extern "C" {
#include <libavcodec/bsf.h>
}

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/export/VideoWriter.h"
#include "host/present/SharpScale.h"
#include "tests/TestSupport.h"
#include "tests/record/VideoFile.h"

namespace zavro {
namespace {

namespace fs = std::filesystem;

// At the default 1600 x 1200 size each screen pixel covers 5 columns and 6 rows, so column 101
// becomes x 505 to 509 and row 51 becomes y 306 to 311; the checks below are built on those
// blocks.
constexpr int kRedColumn = 101;
constexpr int kRedRow = 51;

// The graphics screen, black, with one red column and one red row of single pixels.
Frame RedLines() {
    Frame frame;
    frame.screen = Screen::Graphics;
    // The DAC holds three 0 to 63 components per entry, so index 3 is entry 1's red and index 4
    // its green. RepeatsAreTinyExactCopiesInAValidStream swaps these two to turn the lines green.
    frame.dac[3] = 63;  // entry 1: red
    // Video memory is 320 bytes a row, one palette entry per pixel, so this writes entry 1 down
    // column 101 of all 200 rows.
    for (int y = 0; y < 200; ++y) frame.videoMemory[static_cast<std::size_t>(y * 320 + kRedColumn)] = 1;
    for (int x = 0; x < 320; ++x) frame.videoMemory[static_cast<std::size_t>(kRedRow * 320 + x)] = 1;
    return frame;
}

std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    // The order of directory_iterator is unspecified, so the list is only fit for comparing
    // against an empty one.
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

// One slice of an H.264 stream as FFmpeg's own header parser reads it.
struct Slice {
    // Holds the nal_unit_type last seen before this slice's frame_num; 5 marks a key (IDR)
    // picture.
    int nalType = 0;
    std::int64_t frameNum = 0;
};

struct H264Headers {
    // Set to log2_max_frame_num_minus4 + 4, so frame_num wraps at 2 to this power.
    int frameNumBits = 0;
    std::vector<Slice> slices;
};

// Global because the log callback gets no pointer of ours; it is non-null only while TraceHeaders
// runs, and any line logged meanwhile is collected.
std::vector<std::string>* traceLines = nullptr;

// Each av_log call becomes one entry; text past 511 characters is cut off, and the level is
// ignored.
void CollectTrace(void*, int, const char* format, va_list arguments) {
    char line[512];
    std::vsnprintf(line, sizeof line, format, arguments);
    if (traceLines != nullptr) traceLines->push_back(line);
}

// The lines FFmpeg's header tracer writes for the file's video stream: "position name bits =
// value", one a field.
std::vector<std::string> TraceHeaders(const std::string& path) {
    testing::InputFile file(path);
    const int streamIndex = av_find_best_stream(file.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const AVBitStreamFilter* tracer = av_bsf_get_by_name("trace_headers");
    // av_find_best_stream returns a negative error when the file has no video stream.
    if (streamIndex < 0 || tracer == nullptr) throw std::runtime_error("cannot trace " + path);
    AVBSFContext* context = nullptr;
    ffmpeg::Check(av_bsf_alloc(tracer, &context), "cannot trace " + path);
    // Frees the filter context on every way out, including a throwing Check.
    std::unique_ptr<AVBSFContext, void (*)(AVBSFContext*)> owned(context, [](AVBSFContext* c) { av_bsf_free(&c); });
    ffmpeg::Check(avcodec_parameters_copy(context->par_in, file->streams[streamIndex]->codecpar), "cannot trace");
    context->time_base_in = file->streams[streamIndex]->time_base;

    std::vector<std::string> lines;
    traceLines = &lines;
    av_log_set_callback(CollectTrace);
    // A scope guard: the pointer is non-null so the deleter runs, putting back the default logger
    // and clearing traceLines even when a Check throws.
    std::unique_ptr<void, void (*)(void*)> restore(&lines, [](void*) {
        av_log_set_callback(av_log_default_callback);
        traceLines = nullptr;
    });
    ffmpeg::Check(av_bsf_init(context), "cannot trace " + path);
    ffmpeg::PacketPtr packet = ffmpeg::NewPacket();
    // Pulls and discards every packet the filter has ready until it answers anything but 0; the
    // tracing happens as a side effect of filtering.
    auto drain = [&] {
        while (av_bsf_receive_packet(context, packet.get()) == 0) av_packet_unref(packet.get());
    };
    while (av_read_frame(file.get(), packet.get()) >= 0) {
        if (packet->stream_index == streamIndex) {
            ffmpeg::Check(av_bsf_send_packet(context, packet.get()), "cannot trace " + path);
            drain();
        }
        av_packet_unref(packet.get());
    }
    // A null packet marks end of stream, so the filter flushes what it still holds before the
    // final drain.
    ffmpeg::Check(av_bsf_send_packet(context, nullptr), "cannot trace " + path);
    drain();
    return lines;
}

H264Headers ReadH264Headers(const std::string& path) {
    H264Headers headers;
    // Kept across lines because a slice's nal_unit_type is traced before its frame_num.
    int nalType = 0;
    for (const std::string& line : TraceHeaders(path)) {
        std::istringstream fields(line);
        std::string position, name, bits, equals;
        std::int64_t value = 0;
        // Skips every line not of the form "position name bits = integer", including FFmpeg's
        // other log messages.
        if (!(fields >> position >> name >> bits >> equals >> value) || equals != "=") continue;
        if (name == "nal_unit_type") nalType = static_cast<int>(value);
        if (name == "log2_max_frame_num_minus4") headers.frameNumBits = static_cast<int>(value) + 4;
        // One Slice is added per frame_num, so each slice header in the stream counts once.
        if (name == "frame_num") headers.slices.push_back({nalType, value});
    }
    return headers;
}

std::vector<int> VideoPacketSizes(const std::string& path) {
    testing::InputFile file(path);
    const int streamIndex = av_find_best_stream(file.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    std::vector<int> sizes;
    ffmpeg::PacketPtr packet = ffmpeg::NewPacket();
    while (av_read_frame(file.get(), packet.get()) >= 0) {
        // Sizes are kept in file order, which the repeats test takes as picture order.
        if (packet->stream_index == streamIndex) sizes.push_back(packet->size);
        av_packet_unref(packet.get());
    }
    return sizes;
}

class VideoWriterTest : public ::testing::Test {
protected:
    testing::TemporaryFolder folder;
    std::string In(const std::string& name) const { return (folder.Path() / name).string(); }
};

// H.264 at the default size: every pixel keeps its own colour (4:4:4), so a one-pixel line
// stays red over its whole 5 x 6 block and its neighbours stay black.
TEST_F(VideoWriterTest, AOnePixelRedLineStaysRedAndDoesNotBleed) {
    // Both containers go through the same writing and the same checks.
    for (const char* name : {"lines.mp4", "lines.mkv"}) {
        {
            VideoWriter writer(In(name), VideoSettings{});
            for (int retrace = 0; retrace < 3; ++retrace) writer.AddFrame(retrace, RedLines());
            writer.Finish(AudioFormat{44100, 2, 16});
        }
        // Picture 2 is the third frame written, past the first.
        const RgbImage picture = testing::DecodePicture(In(name), 2);
        ASSERT_EQ(picture.width, 1600);
        ASSERT_EQ(picture.height, 1200);
        auto isRed = [](std::array<int, 3> p) { return p[0] > 220 && p[1] < 35 && p[2] < 35; };
        auto isBlack = [](std::array<int, 3> p) { return p[0] < 35 && p[1] < 35 && p[2] < 35; };
        // y 603 lies in source row 100, well away from the red row's 306 to 311.
        const int y = 100 * 6 + 3;  // a row away from the red row
        for (int x = kRedColumn * 5; x < kRedColumn * 5 + 5; ++x) {
            EXPECT_TRUE(isRed(testing::PixelAt(picture, x, y))) << name << " column pixel " << x;
        }
        // x 503 and 504, then 510 and 511, the two pixels on each side of the column's 505 to 509.
        for (int x : {kRedColumn * 5 - 2, kRedColumn * 5 - 1, kRedColumn * 5 + 5, kRedColumn * 5 + 6}) {
            EXPECT_TRUE(isBlack(testing::PixelAt(picture, x, y))) << name << " beside the column at " << x;
        }
        // x 202 falls in source column 40, away from the red column.
        const int x = 40 * 5 + 2;
        for (int row = kRedRow * 6; row < kRedRow * 6 + 6; ++row) {
            EXPECT_TRUE(isRed(testing::PixelAt(picture, x, row))) << name << " row pixel " << row;
        }
        for (int row : {kRedRow * 6 - 2, kRedRow * 6 - 1, kRedRow * 6 + 6, kRedRow * 6 + 7}) {
            EXPECT_TRUE(isBlack(testing::PixelAt(picture, x, row))) << name << " beside the row at " << row;
        }
    }
}

// FFV1 is exact: the decoded picture is the rendered frame scaled, byte for byte, at a size
// that takes the linear step, for both screens; repeats come out as the same picture.
TEST_F(VideoWriterTest, LosslessPicturesAreExact) {
    Frame text;
    text.screen = Screen::Text80;
    // i * 7 % 64 keeps each component within the DAC's 0 to 63 range.
    for (std::size_t i = 0; i < text.dac.size(); ++i) text.dac[i] = static_cast<std::uint8_t>(i * 7 % 64);
    for (std::size_t cell = 0; cell < text.textCells.size(); cell += 2) {
        text.textCells[cell] = static_cast<std::uint8_t>('A' + cell % 26);
        // Cells come in pairs, a character then an attribute; cell % 15 + 1 keeps the attribute
        // between 1 and 15.
        text.textCells[cell + 1] = static_cast<std::uint8_t>(cell % 15 + 1);
    }
    const Frame lines = RedLines();
    // With the third field set, the file must hold FFV1 video with FLAC sound, and the constructor
    // rejects that setting for .mp4.
    for (const VideoSettings settings : {VideoSettings{1000, 750, true}}) {
        {
            VideoWriter writer(In("exact.mkv"), settings);
            writer.AddFrame(0, lines);
            writer.AddFrame(3, text);  // 1 and 2 repeat frame 0
            writer.Finish(AudioFormat{22050, 1, 16});
            // Retraces 0 to 3 give four frames, but only two of them differ.
            EXPECT_EQ(writer.Frames(), 4);
            EXPECT_EQ(writer.DistinctFrames(), 2);
        }
        const testing::VideoFacts facts = testing::ReadVideoFacts(In("exact.mkv"));
        EXPECT_EQ(facts.video.codec, "ffv1");
        EXPECT_EQ(facts.sound.codec, "flac");
        // Each repeat still takes its own packet.
        EXPECT_EQ(facts.video.packets, 4);
        // Picture 2 is a repeat of the lines, picture 3 the text screen.
        for (const auto& [index, frame] : {std::pair<int, const Frame*>{2, &lines}, {3, &text}}) {
            RgbImage rendered;
            RenderFrame(*frame, rendered);
            RgbImage expected{
                settings.width, settings.height,
                std::vector<std::uint8_t>(static_cast<std::size_t>(settings.width * settings.height * 3))};
            // The expected picture is the rendered frame scaled to the settings' size at 3 bytes a
            // pixel, exactly as the writer should produce it.
            ScaleSharp(rendered.Rows(), expected.Rows(), 3);
            const RgbImage decoded = testing::DecodePicture(In("exact.mkv"), index);
            EXPECT_EQ(decoded.pixels, expected.pixels) << settings.width << " picture " << index;
        }
    }
}

// H.264 repeats are pictures of skipped macroblocks, a few bytes each, numbered in among the
// encoder's pictures so that FFmpeg's own parser finds every frame number where it belongs;
// they decode as exact copies of the picture before, and key frames still come every 5 s.
TEST_F(VideoWriterTest, RepeatsAreTinyExactCopiesInAValidStream) {
    constexpr int kChange = 800;
    constexpr int kLast = 810;
    // The 5 s in the comment above is 350 pictures, which means 70 pictures a second.
    constexpr int kKeyFrameInterval = 350;
    Frame green = RedLines();
    // Zeroing entry 1's red and giving it full green turns the same lines green.
    green.dac[3] = 0;
    green.dac[4] = 63;
    for (const char* name : {"repeats.mp4", "repeats.mkv"}) {
        {
            VideoWriter writer(In(name), VideoSettings{320, 240, false});
            writer.AddFrame(0, RedLines());
            writer.AddFrame(kChange, green);  // the retraces before it repeat the first picture
            writer.AddFrame(kLast, green);
            writer.Finish(AudioFormat{44100, 2, 16});
            // Retraces 0 to 810 give 811 frames.
            EXPECT_EQ(writer.Frames(), kLast + 1);
            EXPECT_EQ(writer.DistinctFrames(), 2);
        }
        const H264Headers headers = ReadH264Headers(In(name));
        ASSERT_EQ(headers.slices.size(), static_cast<std::size_t>(kLast + 1)) << name;
        ASSERT_GT(headers.frameNumBits, 0);
        std::int64_t lastKeyFrame = 0;
        for (std::size_t i = 0; i < headers.slices.size(); ++i) {
            const Slice& slice = headers.slices[i];
            // A key slice must restart frame_num at 0.
            if (slice.nalType == 5) {
                EXPECT_EQ(slice.frameNum, 0) << name << " picture " << i;
                // The gap since the previous key picture must not exceed 350.
                EXPECT_LE(static_cast<std::int64_t>(i) - lastKeyFrame, kKeyFrameInterval) << name << " picture " << i;
                lastKeyFrame = static_cast<std::int64_t>(i);
            } else {
                // Otherwise frame_num is one more than the slice before, modulo 2^frameNumBits;
                // with 4 bits, 15 is followed by 0.
                const std::int64_t expected = (headers.slices[i - 1].frameNum + 1) % (1 << headers.frameNumBits);
                EXPECT_EQ(slice.frameNum, expected) << name << " picture " << i;
            }
        }
        // Requires a key picture after picture 350, so the interval really repeats.
        EXPECT_GT(lastKeyFrame, kKeyFrameInterval);

        const std::vector<int> sizes = VideoPacketSizes(In(name));
        // At least 800 of the 811 packets must be under 16 bytes, one for each repeated picture.
        EXPECT_GE(std::ranges::count_if(sizes, [](int size) { return size < 16; }), kLast - 10) << name;

        testing::PictureReader reader(In(name));
        std::optional<RgbImage> before = reader.Next();
        auto columnColour = [](const RgbImage& picture) { return testing::PixelAt(picture, kRedColumn, 120); };
        for (int index = 1; index <= kLast; ++index) {
            std::optional<RgbImage> picture = reader.Next();
            ASSERT_TRUE(picture) << name << " ends before picture " << index;
            // Only the tiny packets, the repeats, must decode to the picture before, byte for
            // byte.
            if (sizes[static_cast<std::size_t>(index)] < 16) {
                EXPECT_EQ(picture->pixels, before->pixels) << name << " picture " << index;
            }
            const std::array<int, 3> colour = columnColour(*picture);
            // Colour channel 0 is red and 1 is green: red before picture 800, green from it on.
            const int shown = index < kChange ? 0 : 1;
            EXPECT_GT(colour[static_cast<std::size_t>(shown)], 220) << name << " picture " << index;
            EXPECT_LT(colour[static_cast<std::size_t>(1 - shown)], 35) << name << " picture " << index;
            before = std::move(picture);
        }
        // Exactly 811 pictures, none past picture 810.
        EXPECT_FALSE(reader.Next()) << name;
    }
}

TEST_F(VideoWriterTest, APathItCannotWriteLeavesNoFile) {
    // An .avi path and lossless settings for .mp4 are rejected as arguments; a folder that does
    // not exist fails at run time.
    EXPECT_THROW(VideoWriter(In("show.avi"), VideoSettings{}), std::invalid_argument);
    EXPECT_THROW(VideoWriter(In("show.mp4"), VideoSettings{1600, 1200, true}), std::invalid_argument);
    EXPECT_THROW(VideoWriter(In("no/such/folder/show.mp4"), VideoSettings{}), std::runtime_error);
    // Given up before Finish, as when a run fails or is interrupted.
    {
        // The writer is destroyed here without Finish.
        VideoWriter writer(In("unfinished.mp4"), VideoSettings{});
        writer.AddFrame(0, RedLines());
    }
    // The folder must be empty: no file, partial or temporary, is left behind.
    EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace zavro
