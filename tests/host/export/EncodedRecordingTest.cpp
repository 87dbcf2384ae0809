// A video recorded on a thread of its own from pictures and sound handed over as the show
// makes them: the file plays at 70 frames a second with its sound in step, a full queue
// leaves out instead of holding the show up, and a recording that cannot be written says so
// and stops.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "host/export/EncodedRecording.h"
#include "tests/RecordingFixtures.h"
#include "tests/TestSupport.h"
#include "tests/VideoFile.h"

namespace zavro {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kRetraces = 140;  // two seconds

// The suites hand over two seconds in a moment: what the encoder lags by then says nothing.
constexpr VideoRecording::Capacity kRoomForAll{70, 280, kRetraces};

void ExpectTwoSecondsInStep(const fs::path& path) {
    const testing::VideoFacts facts = testing::ReadVideoFacts(path.string());
    EXPECT_EQ(facts.video.codec, "h264");
    EXPECT_EQ(facts.video.width, 1600);
    EXPECT_EQ(facts.video.height, 1200);
    EXPECT_EQ(av_cmp_q(facts.video.frameRate, AVRational{70, 1}), 0)
        << facts.video.frameRate.num << "/" << facts.video.frameRate.den;
    EXPECT_EQ(facts.video.packets, kRetraces);
    EXPECT_NEAR(facts.video.end, 2.0, 1e-3);
    ASSERT_TRUE(facts.hasSound);
    EXPECT_EQ(facts.sound.codec, "aac");
    EXPECT_EQ(facts.sound.sampleRate, testing::kRecordedFormat.rate);
    const double audioFrame = facts.sound.frameSize / static_cast<double>(facts.sound.sampleRate);
    EXPECT_NEAR(facts.sound.end, 2.0, audioFrame);
}

struct LeftOut {
    int pictures = 0;
    int sound = 0;
};

// Two seconds of a picture changing at every retrace, with its sound, handed over as fast as
// the loop goes, and ended.
LeftOut HandOverAChangeEveryRetrace(EncodedRecording& recording) {
    LeftOut leftOut;
    testing::SyntheticDisplay display;
    for (std::int64_t retrace = 0; retrace < kRetraces; ++retrace) {
        display.Show(static_cast<std::uint8_t>(retrace));
        if (!recording.AddFrame(retrace, display)) ++leftOut.pictures;
        if (!recording.AddSound(testing::kRecordedFormat,
                                RetraceRender::FramesDueBy(retrace, testing::kRecordedFormat.rate),
                                testing::SoundOfRetraces(retrace, retrace + 1))) {
            ++leftOut.sound;
        }
    }
    recording.End(kRetraces - 1);
    return leftOut;
}

// The show hands over a picture only when it changed, and the sound of every retrace; the
// video repeats each picture to the next and runs to the retrace it was ended at.
TEST(EncodedRecording, EncodesOnItsOwnThreadInStepWithTheSound) {
    testing::TemporaryFolder folder;
    const fs::path path = folder.Path() / "run.mp4";
    std::ostringstream messages;
    {
        EncodedRecording recording(path, VideoSettings{}, messages, kRoomForAll);
        testing::SyntheticDisplay display;
        for (std::int64_t retrace = 0; retrace < kRetraces; ++retrace) {
            if (retrace % 20 == 0 && retrace < 130) {
                display.Show(static_cast<std::uint8_t>(retrace / 20));
                EXPECT_TRUE(recording.AddFrame(retrace, display));
            }
            EXPECT_TRUE(recording.AddSound(testing::kRecordedFormat,
                                           RetraceRender::FramesDueBy(retrace, testing::kRecordedFormat.rate),
                                           testing::SoundOfRetraces(retrace, retrace + 1)));
        }
        recording.End(kRetraces - 1);
        EXPECT_FALSE(recording.AddFrame(kRetraces, display)) << "taken after its end";
    }
    EXPECT_EQ(messages.str(), "zavro: recording saved to " + path.string() + " (2.0 s)\n");
    EXPECT_EQ(testing::FilesIn(folder.Path()), std::vector<std::string>{"run.mp4"});
    ExpectTwoSecondsInStep(path);
}

// Pictures and sound come far faster than any encoder takes them: what does not fit is left
// out at once, said once, and counted at the end; the video keeps its length and its sound
// its place, the gaps filled with the picture before and with silence.
TEST(EncodedRecording, AFullQueueLeavesOutRatherThanWaits) {
    testing::TemporaryFolder folder;
    const fs::path path = folder.Path() / "run.mp4";
    std::ostringstream messages;
    LeftOut leftOut;
    {
        EncodedRecording recording(path, VideoSettings{}, messages, {2, 2, kRetraces});
        leftOut = HandOverAChangeEveryRetrace(recording);
    }
    const int picturesLeftOut = leftOut.pictures;
    const int soundLeftOut = leftOut.sound;
    ASSERT_GT(picturesLeftOut, 0);
    ASSERT_GT(soundLeftOut, 0);
    EXPECT_EQ(messages.str(),
              "zavro: the recording falls behind the show; it leaves out what does not fit\n"
              "zavro: recording saved to " +
                  path.string() + " (2.0 s; left out as the encoder fell behind: " + std::to_string(picturesLeftOut) +
                  " pictures, " + std::to_string(soundLeftOut) + " blocks of sound)\n");
    ExpectTwoSecondsInStep(path);
}

// The encoder falls more than the lag behind while the queue has room to spare: pictures are
// left out, the sound is not, and the video keeps its length.
TEST(EncodedRecording, AnEncoderFarBehindLosesPicturesBeforeSound) {
    testing::TemporaryFolder folder;
    const fs::path path = folder.Path() / "run.mp4";
    std::ostringstream messages;
    LeftOut leftOut;
    {
        EncodedRecording recording(path, VideoSettings{}, messages, {70, 280, 10});
        leftOut = HandOverAChangeEveryRetrace(recording);
    }
    const int picturesLeftOut = leftOut.pictures;
    ASSERT_GT(picturesLeftOut, 0);
    EXPECT_EQ(leftOut.sound, 0);
    EXPECT_NE(messages.str().find(std::to_string(picturesLeftOut) + " pictures, 0 blocks of sound)"), std::string::npos)
        << messages.str();
    ExpectTwoSecondsInStep(path);
}

// Hurried at once, with a second of changing pictures still queued, as when the display goes
// away on a busy machine: the file is complete with what was encoded, as long as its line says,
// its sound cut to the same length.
TEST(EncodedRecording, AHurriedEncoderCompletesItsFileWithWhatItHas) {
    testing::TemporaryFolder folder;
    const fs::path path = folder.Path() / "run.mp4";
    std::ostringstream messages;
    {
        EncodedRecording recording(path, VideoSettings{}, messages, kRoomForAll);
        HandOverAChangeEveryRetrace(recording);
        recording.Hurry();
    }
    const std::string said = "recording saved to " + path.string() + " (";
    const std::size_t at = messages.str().find(said);
    ASSERT_NE(at, std::string::npos) << messages.str();
    const double seconds = std::stod(messages.str().substr(at + said.size()));
    EXPECT_EQ(testing::FilesIn(folder.Path()), std::vector<std::string>{"run.mp4"});
    const testing::VideoFacts facts = testing::ReadVideoFacts(path.string());
    // The line gives tenths of a second.
    EXPECT_NEAR(facts.video.end, seconds, 0.05 + 1.0 / kRetracesPerSecond) << messages.str();
    ASSERT_TRUE(facts.hasSound);
    const double audioFrame = facts.sound.frameSize / static_cast<double>(facts.sound.sampleRate);
    EXPECT_NEAR(facts.sound.end, facts.video.end, audioFrame);
    if (messages.str().find("cut short to end in time: ") != std::string::npos) {
        EXPECT_LT(facts.video.end, 2.0);
    }
}

// A recording started before the music: its pictures and the sound that comes later lie side
// by side in the file, not the first seconds of pictures before the first sound, and both
// tracks are marked as the ones to play.
TEST(EncodedRecording, ItsStreamsLieInStepWhenTheSoundStartsLate) {
    constexpr std::int64_t kLast = 25 * 70;
    constexpr std::int64_t kMusicStart = 22 * 70;
    testing::TemporaryFolder folder;
    const fs::path path = folder.Path() / "late.mkv";
    std::ostringstream messages;
    {
        EncodedRecording recording(path, VideoSettings{320, 200, false}, messages, {70, 280, kLast});
        testing::SyntheticDisplay display;
        for (std::int64_t retrace = 0; retrace <= kLast; ++retrace) {
            if (retrace % 35 == 0) {
                display.Show(static_cast<std::uint8_t>(retrace / 35));
                ASSERT_TRUE(recording.AddFrame(retrace, display));
            }
            if (retrace >= kMusicStart) {
                ASSERT_TRUE(recording.AddSound(testing::kRecordedFormat,
                                               RetraceRender::FramesDueBy(retrace, testing::kRecordedFormat.rate),
                                               testing::SoundOfRetraces(retrace, retrace + 1)));
            }
        }
        recording.End(kLast);
    }
    EXPECT_EQ(messages.str(), "zavro: recording saved to " + path.string() + " (25.0 s)\n");
    EXPECT_LE(testing::LargestDriftBetweenStreams(path.string()), 1.0);
    EXPECT_TRUE(testing::AllStreamsDefault(path.string()));
}

// A pictures folder on a full disk: the line says so, and nothing is left beside the file.
TEST(EncodedRecording, AFullDiskSaysNoSpaceIsLeft) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    testing::TemporaryFolder folder;
    const fs::path path = folder.Path() / "full.mp4";
    fs::create_symlink("/dev/full", path);
    std::ostringstream messages;
    {
        EncodedRecording recording(path, VideoSettings{320, 200, false}, messages, kRoomForAll);
        testing::SyntheticDisplay display;
        display.Show(1);
        EXPECT_TRUE(recording.AddFrame(0, display));
        EXPECT_TRUE(recording.AddSound(testing::kRecordedFormat, 0, testing::SoundOfRetraces(0, kRetraces)));
        recording.End(kRetraces - 1);
    }
    EXPECT_EQ(messages.str(),
              "zavro: recording stopped: cannot write " + path.string() + ": No space left on device\n");
    EXPECT_EQ(testing::FilesIn(folder.Path()), std::vector<std::string>{"full.mp4"});
}

struct FailureCase {
    const char* name;
    std::function<fs::path(const fs::path& folder)> path;
    bool picture;  // whether a picture was handed over before the end
    std::string said;
};

// Nothing under the final name, nothing left behind, and one line that says why.
TEST(EncodedRecording, ARecordingWithoutAFileSaysWhyInOneLine) {
    const std::vector<FailureCase> cases = {
        {"folder missing", [](const fs::path& folder) { return folder / "missing" / "run.mp4"; }, true,
         "zavro: recording stopped: "},
        {"ended before its first picture", [](const fs::path& folder) { return folder / "run.mp4"; }, false,
         "zavro: the recording ended before its first picture; no video saved\n"},
    };
    for (const FailureCase& failure : cases) {
        SCOPED_TRACE(failure.name);
        testing::TemporaryFolder folder;
        std::ostringstream messages;
        {
            EncodedRecording recording(failure.path(folder.Path()), VideoSettings{}, messages);
            testing::SyntheticDisplay display;
            display.Show(1);
            if (failure.picture) {
                ASSERT_TRUE(testing::Eventually([&] { return recording.Stopped(); })) << "still recording";
                EXPECT_FALSE(recording.AddFrame(0, display)) << "taken by a stopped recording";
            }
            recording.End(0);
        }
        const std::string said = messages.str();
        EXPECT_TRUE(said.starts_with(failure.said)) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_TRUE(fs::is_empty(folder.Path()));
    }
}

}  // namespace
}  // namespace zavro
