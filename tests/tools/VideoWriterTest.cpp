// The video writer on frames made by hand: colours that stay where they belong after the
// codec, lossless pictures exact to the pixel, repeats that cost nothing, files that appear
// only when complete.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/SharpScale.h"
#include "host/VideoWriter.h"
#include "tests/TestSupport.h"
#include "tests/tools/VideoFile.h"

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

std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

class VideoWriterTest : public ::testing::Test {
protected:
    testing::TemporaryFolder folder;
    std::string In(const std::string& name) const { return (folder.Path() / name).string(); }
};

// H.264 at the default size: every pixel keeps its own colour (4:4:4), so a one-pixel line
// stays red over its whole 5 x 6 block and its neighbours stay black.
TEST_F(VideoWriterTest, AOnePixelRedLineStaysRedAndDoesNotBleed) {
    for (const char* name : {"lines.mp4", "lines.mkv"}) {
        {
            VideoWriter writer(In(name), VideoSettings{});
            for (int retrace = 0; retrace < 3; ++retrace) writer.AddFrame(retrace, RedLines());
            writer.Finish(AudioFormat{44100, 2, 16});
        }
        const RgbImage picture = testing::DecodePicture(In(name), 2);
        ASSERT_EQ(picture.width, 1600);
        ASSERT_EQ(picture.height, 1200);
        auto isRed = [](std::array<int, 3> p) { return p[0] > 220 && p[1] < 35 && p[2] < 35; };
        auto isBlack = [](std::array<int, 3> p) { return p[0] < 35 && p[1] < 35 && p[2] < 35; };
        const int y = 100 * 6 + 3;  // a row away from the red row
        for (int x = kRedColumn * 5; x < kRedColumn * 5 + 5; ++x) {
            EXPECT_TRUE(isRed(testing::PixelAt(picture, x, y))) << name << " column pixel " << x;
        }
        for (int x : {kRedColumn * 5 - 2, kRedColumn * 5 - 1, kRedColumn * 5 + 5, kRedColumn * 5 + 6}) {
            EXPECT_TRUE(isBlack(testing::PixelAt(picture, x, y))) << name << " beside the column at " << x;
        }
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
            ScaleSharp({rendered.pixels.data(), rendered.width, rendered.height, rendered.width * 3},
                       {expected.pixels.data(), expected.width, expected.height, expected.width * 3}, 3);
            const RgbImage decoded = testing::DecodePicture(In("exact.mkv"), index);
            EXPECT_EQ(decoded.pixels, expected.pixels) << settings.width << " picture " << index;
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
    EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace zavro
