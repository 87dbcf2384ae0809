// The video writer on frames made by hand: colours that stay where they belong after the
// codec, lossless pictures exact to the pixel, repeats that cost nothing, files that appear
// only when complete.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

extern "C" {
#include <libavcodec/bsf.h>
}

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/export/VideoWriter.h"
#include "host/present/RetraceRender.h"
#include "host/present/SharpScale.h"
#include "tests/TestSupport.h"
#include "tests/VideoFile.h"

namespace zavro {
namespace {

namespace fs = std::filesystem;

constexpr int kRedColumn = 101;
constexpr int kRedRow = 51;

// The graphics screen, black, with one red column and one red row of single pixels.
Frame RedLines() {
    Frame frame;
    frame.screen = Screen::Graphics;
    frame.dac[3] = 63;  // entry 1: red
    for (int y = 0; y < 200; ++y) frame.videoMemory[static_cast<std::size_t>(y * 320 + kRedColumn)] = 1;
    for (int x = 0; x < 320; ++x) frame.videoMemory[static_cast<std::size_t>(kRedRow * 320 + x)] = 1;
    return frame;
}

// One slice of an H.264 stream as FFmpeg's own header parser reads it.
struct Slice {
    int nalType = 0;
    std::int64_t frameNum = 0;
};

struct H264Headers {
    int frameNumBits = 0;
    std::vector<Slice> slices;
};

std::vector<std::string>* traceLines = nullptr;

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
    if (streamIndex < 0 || tracer == nullptr) throw std::runtime_error("cannot trace " + path);
    AVBSFContext* context = nullptr;
    ffmpeg::Check(av_bsf_alloc(tracer, &context), "cannot trace " + path);
    std::unique_ptr<AVBSFContext, void (*)(AVBSFContext*)> owned(context, [](AVBSFContext* c) { av_bsf_free(&c); });
    ffmpeg::Check(avcodec_parameters_copy(context->par_in, file->streams[streamIndex]->codecpar), "cannot trace");
    context->time_base_in = file->streams[streamIndex]->time_base;

    std::vector<std::string> lines;
    traceLines = &lines;
    av_log_set_callback(CollectTrace);
    std::unique_ptr<void, void (*)(void*)> restore(&lines, [](void*) {
        av_log_set_callback(av_log_default_callback);
        traceLines = nullptr;
    });
    ffmpeg::Check(av_bsf_init(context), "cannot trace " + path);
    ffmpeg::PacketPtr packet = ffmpeg::NewPacket();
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
    ffmpeg::Check(av_bsf_send_packet(context, nullptr), "cannot trace " + path);
    drain();
    return lines;
}

H264Headers ReadH264Headers(const std::string& path) {
    H264Headers headers;
    int nalType = 0;
    for (const std::string& line : TraceHeaders(path)) {
        std::istringstream fields(line);
        std::string position, name, bits, equals;
        std::int64_t value = 0;
        if (!(fields >> position >> name >> bits >> equals >> value) || equals != "=") continue;
        if (name == "nal_unit_type") nalType = static_cast<int>(value);
        if (name == "log2_max_frame_num_minus4") headers.frameNumBits = static_cast<int>(value) + 4;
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
        if (packet->stream_index == streamIndex) sizes.push_back(packet->size);
        av_packet_unref(packet.get());
    }
    return sizes;
}

// A picture of noise, which no codec makes small.
Frame Noise(std::mt19937& random) {
    Frame frame;
    frame.screen = Screen::Graphics;
    for (std::size_t i = 0; i < frame.dac.size(); ++i) frame.dac[i] = static_cast<std::uint8_t>(i % 64);
    for (std::uint8_t& pixel : frame.videoMemory) pixel = static_cast<std::uint8_t>(random());
    return frame;
}

// A tone, interleaved stereo, for the frames from `first` to `end`.
std::vector<std::int16_t> Tone(std::int64_t first, std::int64_t end) {
    std::vector<std::int16_t> samples;
    for (std::int64_t frame = first; frame < end; ++frame) {
        const auto value = static_cast<std::int16_t>((frame / 50) % 2 == 0 ? 4000 : -4000);
        samples.insert(samples.end(), {value, value});
    }
    return samples;
}

// Files no larger than `bytes` for as long as it lives; a write past that fails with EFBIG
// rather than killing the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, before_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

class VideoWriterTest : public ::testing::Test {
protected:
    testing::TemporaryFolder folder;
    std::string In(const std::string& name) const { return (folder.Path() / name).string(); }
};

// H.264 keeps a one-pixel line red over its whole block with its neighbours black: at the
// default size because every pixel keeps its own colour (4:4:4), compatible (4:2:0) because its
// 4 x 4 blocks are even, so each colour sample, shared by 2 x 2 pixels, lies inside one block.
TEST_F(VideoWriterTest, AOnePixelRedLineStaysRedAndDoesNotBleed) {
    const struct {
        const char* name;
        VideoSettings settings;
        AVPixelFormat format;
        int blockWidth;
        int blockHeight;
    } cases[] = {
        {"lines.mp4", VideoSettings{}, AV_PIX_FMT_YUV444P, 5, 6},
        {"lines.mkv", VideoSettings{}, AV_PIX_FMT_YUV444P, 5, 6},
        {"compatible.mp4", VideoSettings{1280, 800, false, true}, AV_PIX_FMT_YUV420P, 4, 4},
    };
    for (const auto& c : cases) {
        const std::string name = c.name;
        const int width = c.blockWidth;
        const int height = c.blockHeight;
        {
            VideoWriter writer(In(name), c.settings);
            for (int retrace = 0; retrace < 3; ++retrace) writer.AddFrame(retrace, RedLines());
            writer.Finish(AudioFormat{44100, 2, 16});
        }
        EXPECT_EQ(testing::ReadVideoFacts(In(name)).video.pixelFormat, c.format) << name;
        const RgbImage picture = testing::DecodePicture(In(name), 2);
        ASSERT_EQ(picture.width, c.settings.width);
        ASSERT_EQ(picture.height, c.settings.height);
        auto isRed = [](std::array<int, 3> p) { return p[0] > 220 && p[1] < 35 && p[2] < 35; };
        auto isBlack = [](std::array<int, 3> p) { return p[0] < 35 && p[1] < 35 && p[2] < 35; };
        const int y = 100 * height + height / 2;  // a row away from the red row
        for (int x = kRedColumn * width; x < kRedColumn * width + width; ++x) {
            EXPECT_TRUE(isRed(testing::PixelAt(picture, x, y))) << name << " column pixel " << x;
        }
        for (int x : {kRedColumn * width - 2, kRedColumn * width - 1, kRedColumn * width + width,
                      kRedColumn * width + width + 1}) {
            EXPECT_TRUE(isBlack(testing::PixelAt(picture, x, y))) << name << " beside the column at " << x;
        }
        const int x = 40 * width + 2;
        for (int row = kRedRow * height; row < kRedRow * height + height; ++row) {
            EXPECT_TRUE(isRed(testing::PixelAt(picture, x, row))) << name << " row pixel " << row;
        }
        for (int row :
             {kRedRow * height - 2, kRedRow * height - 1, kRedRow * height + height, kRedRow * height + height + 1}) {
            EXPECT_TRUE(isBlack(testing::PixelAt(picture, x, row))) << name << " beside the row at " << row;
        }
    }
}

// Compatible means what browsers and hardware decoders take: H.264 High, not High 4:4:4,
// and an MP4 file whose index comes before the pictures, so it plays while it loads.
TEST_F(VideoWriterTest, ACompatibleVideoIsHighProfileAndStartsWithItsIndex) {
    {
        VideoWriter writer(In("compatible.mp4"), VideoSettings{1280, 800, false, true});
        for (int retrace = 0; retrace < 3; ++retrace) writer.AddFrame(retrace, RedLines());
        writer.Finish(AudioFormat{44100, 2, 16});
    }
    testing::InputFile file(In("compatible.mp4"));
    const int streamIndex = av_find_best_stream(file.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    ASSERT_GE(streamIndex, 0);
    EXPECT_EQ(file->streams[streamIndex]->codecpar->profile, FF_PROFILE_H264_HIGH);
    std::ifstream in(In("compatible.mp4"), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_NE(bytes.find("moov"), std::string::npos);
    EXPECT_LT(bytes.find("moov"), bytes.find("mdat"));
}

// FFV1 is exact: the decoded picture is the rendered frame scaled, byte for byte, at a size
// that takes the linear step, for both screens; repeats come out as the same picture.
TEST_F(VideoWriterTest, LosslessPicturesAreExact) {
    Frame text;
    text.screen = Screen::Text80;
    for (std::size_t i = 0; i < text.dac.size(); ++i) text.dac[i] = static_cast<std::uint8_t>(i * 7 % 64);
    for (std::size_t cell = 0; cell < text.textCells.size(); cell += 2) {
        text.textCells[cell] = static_cast<std::uint8_t>('A' + cell % 26);
        text.textCells[cell + 1] = static_cast<std::uint8_t>(cell % 15 + 1);
    }
    const Frame lines = RedLines();
    for (const VideoSettings settings : {VideoSettings{1000, 750, true}}) {
        {
            VideoWriter writer(In("exact.mkv"), settings);
            writer.AddFrame(0, lines);
            writer.AddFrame(3, text);  // 1 and 2 repeat frame 0
            writer.Finish(AudioFormat{22050, 1, 16});
            EXPECT_EQ(writer.Frames(), 4);
            EXPECT_EQ(writer.DistinctFrames(), 2);
        }
        const testing::VideoFacts facts = testing::ReadVideoFacts(In("exact.mkv"));
        EXPECT_EQ(facts.video.codec, "ffv1");
        EXPECT_EQ(facts.sound.codec, "flac");
        EXPECT_EQ(facts.video.packets, 4);
        for (const auto& [index, frame] : {std::pair<int, const Frame*>{2, &lines}, {3, &text}}) {
            RgbImage rendered;
            RenderFrame(*frame, rendered);
            RgbImage expected{
                settings.width, settings.height,
                std::vector<std::uint8_t>(static_cast<std::size_t>(settings.width * settings.height * 3))};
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
    constexpr int kKeyFrameInterval = 350;
    Frame green = RedLines();
    green.dac[3] = 0;
    green.dac[4] = 63;
    for (const char* name : {"repeats.mp4", "repeats.mkv"}) {
        {
            VideoWriter writer(In(name), VideoSettings{320, 240, false});
            writer.AddFrame(0, RedLines());
            writer.AddFrame(kChange, green);  // the retraces before it repeat the first picture
            writer.AddFrame(kLast, green);
            writer.Finish(AudioFormat{44100, 2, 16});
            EXPECT_EQ(writer.Frames(), kLast + 1);
            EXPECT_EQ(writer.DistinctFrames(), 2);
        }
        const H264Headers headers = ReadH264Headers(In(name));
        ASSERT_EQ(headers.slices.size(), static_cast<std::size_t>(kLast + 1)) << name;
        ASSERT_GT(headers.frameNumBits, 0);
        std::int64_t lastKeyFrame = 0;
        for (std::size_t i = 0; i < headers.slices.size(); ++i) {
            const Slice& slice = headers.slices[i];
            if (slice.nalType == 5) {
                EXPECT_EQ(slice.frameNum, 0) << name << " picture " << i;
                EXPECT_LE(static_cast<std::int64_t>(i) - lastKeyFrame, kKeyFrameInterval) << name << " picture " << i;
                lastKeyFrame = static_cast<std::int64_t>(i);
            } else {
                const std::int64_t expected = (headers.slices[i - 1].frameNum + 1) % (1 << headers.frameNumBits);
                EXPECT_EQ(slice.frameNum, expected) << name << " picture " << i;
            }
        }
        EXPECT_GT(lastKeyFrame, kKeyFrameInterval);

        const std::vector<int> sizes = VideoPacketSizes(In(name));
        EXPECT_GE(std::ranges::count_if(sizes, [](int size) { return size < 16; }), kLast - 10) << name;

        testing::PictureReader reader(In(name));
        std::optional<RgbImage> before = reader.Next();
        auto columnColour = [](const RgbImage& picture) { return testing::PixelAt(picture, kRedColumn, 120); };
        for (int index = 1; index <= kLast; ++index) {
            std::optional<RgbImage> picture = reader.Next();
            ASSERT_TRUE(picture) << name << " ends before picture " << index;
            if (sizes[static_cast<std::size_t>(index)] < 16) {
                EXPECT_EQ(picture->pixels, before->pixels) << name << " picture " << index;
            }
            const std::array<int, 3> colour = columnColour(*picture);
            const int shown = index < kChange ? 0 : 1;
            EXPECT_GT(colour[static_cast<std::size_t>(shown)], 220) << name << " picture " << index;
            EXPECT_LT(colour[static_cast<std::size_t>(1 - shown)], 35) << name << " picture " << index;
            before = std::move(picture);
        }
        EXPECT_FALSE(reader.Next()) << name;
    }
}

// A player reads a file front to back and holds only so much of one stream while it looks for
// the other: the sound lies beside the pictures of its time, and each track is marked as
// the one to play, also when the music starts long after the pictures (the title screen
// waits for its key in silence) and after the muxer's own default bound of 10 s.
TEST_F(VideoWriterTest, TheStreamsLieInStepAndArePlayedByDefault) {
    constexpr std::int64_t kLast = 25 * 70;
    constexpr std::int64_t kMusicStart = 22 * 70;
    constexpr AudioFormat kFormat{44100, 2, 16};
    const struct {
        const char* name;
        bool lossless;
    } cases[] = {{"step.mp4", false}, {"step.mkv", false}, {"lossless.mkv", true}};
    for (const auto& c : cases) {
        {
            VideoWriter writer(In(c.name), VideoSettings{320, 200, c.lossless});
            Frame frame = RedLines();
            for (std::int64_t retrace = 0; retrace <= kLast; ++retrace) {
                if (retrace % 35 == 0) frame.dac[3] = static_cast<std::uint8_t>(retrace / 35 % 64);
                writer.AddFrame(retrace, frame);
                if (retrace >= kMusicStart) {
                    const std::int64_t first = RetraceRender::FramesDueBy(retrace, kFormat.rate);
                    writer.AddSound(kFormat, first, Tone(first, RetraceRender::FramesDueBy(retrace + 1, kFormat.rate)));
                }
            }
            writer.Finish(kFormat);
        }
        EXPECT_LE(testing::LargestDriftBetweenStreams(In(c.name)), 1.0) << c.name;
        EXPECT_TRUE(testing::AllStreamsDefault(In(c.name))) << c.name;
    }
}

// The pictures made before the sound's format is known are not held back in memory: the
// first write that fails stops the export there, not at the end of a long silence.
TEST_F(VideoWriterTest, AWriteThatFailsStopsTheExportAtOnce) {
    std::mt19937 random(7);
    const FileSizeLimit limit(256 * 1024);
    VideoWriter writer(In("noise.mkv"), VideoSettings{320, 200, true});
    std::int64_t retrace = 0;
    try {
        for (; retrace < 200; ++retrace) writer.AddFrame(retrace, Noise(random));
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("File too large"), std::string::npos) << error.what();
    }
    EXPECT_LT(retrace, 200) << "no write failed before the end";
}

// A disk that fills up says so, not "Input/output error".
TEST_F(VideoWriterTest, AFullDiskSaysNoSpaceIsLeft) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    for (const char* name : {"full.mp4", "full.mkv"}) {
        fs::create_symlink("/dev/full", In(name));
        try {
            VideoWriter writer(In(name), VideoSettings{320, 200, false});
            writer.AddFrame(0, RedLines());
            writer.AddSound(AudioFormat{44100, 2, 16}, 0, Tone(0, 44100));
            writer.Finish(AudioFormat{44100, 2, 16});
            ADD_FAILURE() << name << " written to a full disk";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), "cannot write " + In(name) + ": No space left on device");
        }
    }
}

TEST_F(VideoWriterTest, APathItCannotWriteLeavesNoFile) {
    EXPECT_THROW(VideoWriter(In("show.avi"), VideoSettings{}), std::invalid_argument);
    EXPECT_THROW(VideoWriter(In("show.mp4"), VideoSettings{1600, 1200, true}), std::invalid_argument);
    EXPECT_THROW(VideoWriter(In("no/such/folder/show.mp4"), VideoSettings{}), std::runtime_error);
    // Given up before Finish, as when a run fails or is interrupted.
    {
        VideoWriter writer(In("unfinished.mp4"), VideoSettings{});
        writer.AddFrame(0, RedLines());
    }
    EXPECT_EQ(testing::FilesIn(folder.Path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace zavro
