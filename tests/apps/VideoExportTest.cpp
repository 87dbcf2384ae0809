// zavro-record --video, run as a program: the video's timing against the run's, a picture of
// it against the recorder's own shot of that retrace, and the outputs it refuses.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/TestSupport.h"
#include "tests/VideoFile.h"

namespace zavro {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh scratch folder holding copies of the generated data files; the recorder
// runs there with --data ., so what it writes lands beside them and Outputs tells the two apart by
// name.
class VideoExportTest : public ::testing::Test {
protected:
    testing::ScratchDirectory folder;

    VideoExportTest() { folder.CopyGeneratedFiles(); }

    std::string In(const std::string& name) const { return folder.Path() + "/" + name; }

    // Runs the recorder in the test's folder; returns its status, with standard error in `err`.
    int Record(const std::string& arguments, std::string& err) const {
        // The folder and binary paths are wrapped in single quotes, but `arguments` is spliced in
        // bare, so the shell splits it into words; standard output and error go to record.out and
        // record.err in that folder.
        const std::string command = "cd '" + folder.Path() + "' && '" + testing::BinDirectory() +
                                    "/zavro-record' --data . " + arguments + " > record.out 2> record.err";
        const int status = std::system(command.c_str());
        err = testing::FileText(In("record.err"));
        // A run ended by a signal rather than an exit gives -1, which matches none of the statuses
        // the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Names in the test's folder that are not data files or the recorder's own output.
    std::vector<std::string> Outputs() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.Path())) {
            const std::string name = entry.path().filename().string();
            // rfind with position 0 matches only at the start, so this keeps names beginning with
            // neither ZAVRO. nor record.; a directory such as locked counts too.
            if (name.rfind("ZAVRO.", 0) != 0 && name.rfind("record.", 0) != 0) names.push_back(name);
        }
        return names;
    }
};

// Across the title screen's choice of the first sound device, where the music starts and
// the first picture scene begins.
TEST_F(VideoExportTest, TheVideoIsTheRunFrameForFrameWithItsMusic) {
    // Retraces 0 through 3900 are recorded, so the video should hold 3901 frames; the picture is
    // compared at retrace 3850.
    constexpr int kLast = 3900;
    constexpr int kCompared = 3850;
    std::string err;
    ASSERT_EQ(Record("--keys 1 --until " + std::to_string(kLast) + " --video show.mp4 --size 400x300 --shot " +
                         std::to_string(kCompared) + ":shot.png",
                     err),
              0)
        << err;
    // Not a terminal: one closing line.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("show.mp4"), std::string::npos) << err;

    const testing::VideoFacts facts = testing::ReadVideoFacts(In("show.mp4"));
    EXPECT_EQ(facts.video.codec, "h264");
    EXPECT_EQ(facts.video.pixelFormat, AV_PIX_FMT_YUV444P);
    EXPECT_EQ(facts.video.width, 400);
    EXPECT_EQ(facts.video.height, 300);
    EXPECT_EQ(av_cmp_q(facts.video.frameRate, AVRational{70, 1}), 0)
        << facts.video.frameRate.num << "/" << facts.video.frameRate.den;
    EXPECT_EQ(facts.video.packets, kLast + 1);
    const double frames = (kLast + 1) / 70.0;
    // At 70 frames a second, 3901 frames end at 3901 / 70, about 55.729 s; the sound may end up to
    // one audio frame, frameSize samples at the sample rate, away from that.
    EXPECT_NEAR(facts.video.end, frames, 1e-3);
    ASSERT_TRUE(facts.hasSound);
    EXPECT_EQ(facts.sound.codec, "aac");
    EXPECT_EQ(facts.sound.sampleRate, 44100);
    const double audioFrame = facts.sound.frameSize / static_cast<double>(facts.sound.sampleRate);
    EXPECT_NEAR(facts.sound.end, frames, audioFrame);

    // The PNG holds one picture, index 0; the video is decoded at frame 3850, which is retrace
    // 3850 since the recording starts at 0.
    const RgbImage shot = testing::DecodePicture(In("shot.png"), 0);
    const RgbImage picture = testing::DecodePicture(In("show.mp4"), kCompared);
    ASSERT_EQ(shot.width, 400);
    ASSERT_EQ(picture.width, 400);
    // Lossy: each colour close, edges between blocks a little less so, and all of them
    // close on average.
    int compared = 0;
    int totalDifference = 0;
    // A sparse grid: y takes 10 values from 13 to 274 and x 11 from 11 to 381, so 110 points are
    // compared.
    for (int y = 13; y < 300; y += 29) {
        for (int x = 11; x < 400; x += 37) {
            const auto expected = testing::PixelAt(shot, x, y);
            const auto got = testing::PixelAt(picture, x, y);
            for (int c = 0; c < 3; ++c) {
                EXPECT_NEAR(got[c], expected[c], 24) << x << "," << y;
                totalDifference += std::abs(got[c] - expected[c]);
            }
            ++compared;
        }
    }
    // Below 9 per point over three channels means an average difference under 3 per channel, far
    // tighter than the per-colour bound of 24.
    EXPECT_LT(totalDifference, 3 * compared * 3);
    EXPECT_GT(compared, 40);
}

// One scene, as a user exports it: the video begins at --from, its sound with it.
TEST_F(VideoExportTest, AVideoFromALateRetraceBeginsThere) {
    std::string err;
    ASSERT_EQ(
        Record("--keys 1 --from 5966 --until 6040 --video disc.mkv --lossless --size 320x200 --shot 5970:shot.png",
               err),
        0)
        << err;
    const testing::VideoFacts facts = testing::ReadVideoFacts(In("disc.mkv"));
    // From 5966 through 6040 inclusive is 75 frames, and the sound should last 75 / 70, about 1.07
    // s.
    EXPECT_EQ(facts.video.packets, 6040 - 5966 + 1);
    ASSERT_TRUE(facts.hasSound);
    EXPECT_NEAR(facts.sound.end, (6040 - 5966 + 1) / 70.0, 0.05);
    // Frame 4 of a video starting at retrace 5966 is retrace 5970, where the shot was taken; with
    // --lossless the pixels must match exactly.
    EXPECT_EQ(testing::DecodePicture(In("disc.mkv"), 4).pixels, testing::DecodePicture(In("shot.png"), 0).pixels);
}

TEST_F(VideoExportTest, LosslessIsExactToThePixel) {
    std::string err;
    ASSERT_EQ(Record("--keys 1 --until 200 --video show.mkv --lossless --size 640x400 --shot 150:shot.png", err), 0)
        << err;
    const testing::VideoFacts facts = testing::ReadVideoFacts(In("show.mkv"));
    EXPECT_EQ(facts.video.codec, "ffv1");
    EXPECT_EQ(facts.sound.codec, "flac");
    // Retraces 0 through 200 give 201 frames; frame 150 is retrace 150, the shot's.
    EXPECT_EQ(facts.video.packets, 201);
    EXPECT_EQ(testing::DecodePicture(In("show.mkv"), 150).pixels, testing::DecodePicture(In("shot.png"), 0).pixels);
}

// For any player: 4:2:0 at 1280 x 800, whose pixels are 5:6 so that it shows at 4:3.
TEST_F(VideoExportTest, CompatibleIs420InEvenBlocksShownAt4To3) {
    std::string err;
    ASSERT_EQ(Record("--keys 1 --until 20 --video show.mp4 --compatible", err), 0) << err;
    const testing::VideoFacts facts = testing::ReadVideoFacts(In("show.mp4"));
    EXPECT_EQ(facts.video.codec, "h264");
    EXPECT_EQ(facts.video.pixelFormat, AV_PIX_FMT_YUV420P);
    EXPECT_EQ(facts.video.width, 1280);
    EXPECT_EQ(facts.video.height, 800);
    EXPECT_EQ(facts.sound.codec, "aac");
    testing::InputFile file(In("show.mp4"));
    const AVRational aspect = file->streams[0]->codecpar->sample_aspect_ratio;
    // A pixel aspect of 5:6 shows 1280 x 800 as 1280 x 5 by 800 x 6, 6400 by 4800, which is 4:3.
    EXPECT_EQ(av_cmp_q(aspect, AVRational{5, 6}), 0) << aspect.num << ":" << aspect.den;
}

// Usage mistakes give status 2 and a path that cannot be written gives 1; each case must also give
// exactly one line of standard error holding its text and leave no file.
TEST_F(VideoExportTest, AVideoItCannotWriteIsOneLineAndNoFile) {
    const struct {
        std::string arguments;
        int status;
        std::string error;
    } cases[] = {
        {"--video show.avi", 2, "a video is written as .mp4 or .mkv"},
        {"--video show.mp4 --lossless", 2, "a lossless video is written as .mkv"},
        {"--lossless", 2, "--lossless needs --video"},
        {"--video show.mp4 --size 1600", 2, "--size takes WIDTHxHEIGHT"},
        {"--compatible", 2, "--compatible needs --video"},
        {"--video show.mkv --compatible --lossless", 2, "--compatible and --lossless are two kinds of video"},
        {"--video show.mp4 --compatible --size 1281x800", 2, "--compatible needs an even --size"},
        {"--video show.mp4 --compatible --size 2560x1600", 2, "2560x1600 has 16000"},
        {"--video show.mp4 --compatible --size 8192x8192", 2, "blocks of 16 x 16 pixels a frame"},
        {"--video show.mp4 --compatible --size 2x2", 2, "--compatible needs a --size of at least 320x200"},
        {"--video show.mp4 --compatible --size 640x198", 2, "which would lose pixels"},
        {"--video locked/show.mp4", 1, "cannot write locked/show.mp4"},
        {"--video missing/show.mp4", 1, "cannot write missing/show.mp4"},
    };
    // locked keeps read and search permission but loses write, so the recorder cannot create a
    // file in it.
    fs::create_directory(In("locked"));
    fs::permissions(In("locked"), fs::perms::owner_read | fs::perms::owner_exec);
    const bool lockHolds = ::access(In("locked").c_str(), W_OK) != 0;  // not when run as root
    for (const auto& c : cases) {
        // When the lock does not hold, the recorder could write into locked, so those cases are
        // skipped instead of failing.
        if (c.arguments.find("locked") != std::string::npos && !lockHolds) continue;
        std::string err;
        EXPECT_EQ(Record("--keys 1 --until 10 " + c.arguments, err), c.status) << c.arguments;
        EXPECT_NE(err.find(c.error), std::string::npos) << c.arguments << "\n" << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        // Only the locked directory made above may remain: missing is never created, and a refused
        // run must leave no video behind.
        EXPECT_EQ(Outputs(), std::vector<std::string>{"locked"}) << c.arguments;
    }
}

}  // namespace
}  // namespace zavro
