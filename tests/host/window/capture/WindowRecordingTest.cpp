// The record key's recording as the window's two threads drive it: the video runs from the
// first retrace after the key to the last one before the next press, with the sound of
// exactly those retraces, in the user's pictures folder under the date and time.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "host/export/EncodedRecording.h"
#include "host/present/FrameRenderer.h"
#include "host/window/capture/WindowRecording.h"
#include "tests/RecordingFixtures.h"
#include "tests/TestSupport.h"
#include "tests/VideoFile.h"

namespace zavro {
namespace {

namespace fs = std::filesystem;

// Recordings encoded in this process, as the window's module encodes them.
std::unique_ptr<VideoRecording> EncodeHere(const fs::path& path, std::ostream& messages,
                                           VideoRecording::Capacity capacity) {
    return std::make_unique<EncodedRecording>(path, VideoSettings{}, messages, capacity);
}

// An environment variable set for the test's length and put back after.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

class WindowRecordingTest : public ::testing::Test {
protected:
    WindowRecordingTest() { fs::create_directory(Pictures()); }

    fs::path Pictures() const { return home_.Path() / "Pictures"; }

    std::vector<fs::path> Videos() const {
        std::vector<fs::path> videos;
        for (const auto& entry : fs::directory_iterator(Pictures())) videos.push_back(entry.path());
        std::sort(videos.begin(), videos.end());
        return videos;
    }

    testing::TemporaryFolder home_;
    ScopedVariable home{"HOME", home_.Path().string()};
    ScopedVariable configHome{"XDG_CONFIG_HOME", (home_.Path() / ".config").string()};
    // The suites hand over seconds in a moment: what the encoder lags by then says nothing.
    static constexpr VideoRecording::Capacity kRoomForAll{70, 280, 1000};
    std::ostringstream messages;
    testing::SyntheticDisplay display;
};

void RenderSound(WindowRecording& recording, std::int64_t first, std::int64_t end) {
    recording.SoundRendered(testing::kRecordedFormat, RetraceRender::FramesDueBy(first, testing::kRecordedFormat.rate),
                            testing::SoundOfRetraces(first, end));
}

TEST_F(WindowRecordingTest, RecordsTheRetracesBetweenThePressesWithTheirSound) {
    constexpr std::int64_t kStart = 100;
    constexpr std::int64_t kEnd = 240;  // two seconds later
    {
        WindowRecording recording(messages, EncodeHere, kRoomForAll);
        display.Show(1);
        recording.AtRetrace({kStart - 1}, display);
        RenderSound(recording, kStart - 5, kStart);
        EXPECT_FALSE(recording.Recording());

        recording.Toggle();
        EXPECT_TRUE(recording.Recording());
        // Rendered after the key but before the show reached its next retrace: sound of the
        // retraces before the video.
        RenderSound(recording, kStart - 4, kStart);
        for (std::int64_t retrace = kStart; retrace < kEnd; ++retrace) {
            if (retrace % 35 == 0) display.Show(static_cast<std::uint8_t>(retrace / 35));
            recording.AtRetrace({retrace}, display);
            // A change within a retrace already handed over waits for the next one.
            if (retrace == kStart + 50) {
                display.Show(9);
                recording.AtRetrace({retrace}, display);
            }
            // The first block reaches back three retraces before the video.
            RenderSound(recording, retrace == kStart ? kStart - 3 : retrace, retrace + 1);
        }
        recording.Toggle();
        EXPECT_FALSE(recording.Recording());
        display.Show(2);
        recording.AtRetrace({kEnd}, display);
        RenderSound(recording, kEnd, kEnd + 1);
    }
    const std::vector<fs::path> videos = Videos();
    ASSERT_EQ(videos.size(), 1u);
    const std::string name = videos[0].filename().string();
    EXPECT_TRUE(name.starts_with("zavro-") && name.ends_with(".mp4")) << name;
    EXPECT_EQ(messages.str(), "zavro: recording to " + videos[0].string() + "\nzavro: recording saved to " +
                                  videos[0].string() + " (2.0 s)\n");

    const testing::VideoFacts facts = testing::ReadVideoFacts(videos[0].string());
    EXPECT_EQ(facts.video.packets, kEnd - kStart);
    ASSERT_TRUE(facts.hasSound);
    const double audioFrame = facts.sound.frameSize / static_cast<double>(facts.sound.sampleRate);
    EXPECT_NEAR(facts.sound.end, 2.0, audioFrame);
}

// In the director's cut the video holds what the viewer saw, for as long as it was shown: a
// second at normal speed, a seek on (a cut), half a second of show slowed to a second, a seek
// back (a cut), another second: three seconds of video, each part following the last at once,
// with sound all along.
TEST_F(WindowRecordingTest, ASeekIsACutAndSlowMotionLastsAsLongAsItWasShown) {
    const struct {
        std::int64_t first;
        int slowdown;
        std::uint8_t colour;
    } parts[] = {{1000, 1, 10}, {5000, 2, 20}, {200, 1, 30}};
    {
        WindowRecording recording(messages, EncodeHere, kRoomForAll);
        recording.Toggle();
        bool afterCut = false;
        for (const auto& part : parts) {
            display.Show(part.colour);
            const std::int64_t retraces = kRetracesPerSecond / part.slowdown;
            for (std::int64_t retrace = part.first; retrace < part.first + retraces; ++retrace) {
                recording.AtRetrace({retrace, part.slowdown, std::exchange(afterCut, false)}, display);
                // Slowed sound: as many frames for a retrace as it lasts.
                RenderSound(recording, 0, part.slowdown);
            }
            afterCut = true;
        }
        recording.Toggle();
    }
    const std::vector<fs::path> videos = Videos();
    ASSERT_EQ(videos.size(), 1u);
    EXPECT_EQ(messages.str(), "zavro: recording to " + videos[0].string() + "\nzavro: recording saved to " +
                                  videos[0].string() + " (3.0 s)\n");
    const testing::VideoFacts facts = testing::ReadVideoFacts(videos[0].string());
    EXPECT_EQ(facts.video.packets, 3 * kRetracesPerSecond);
    ASSERT_TRUE(facts.hasSound);
    EXPECT_NEAR(facts.sound.end, 3.0, facts.sound.frameSize / static_cast<double>(facts.sound.sampleRate));
    testing::PictureReader pictures(videos[0].string());
    for (std::int64_t index = 0; index < 3 * kRetracesPerSecond; ++index) {
        const std::optional<RgbImage> picture = pictures.Next();
        ASSERT_TRUE(picture.has_value()) << "no picture " << index;
        const std::uint8_t colour = parts[index / kRetracesPerSecond].colour;
        EXPECT_NEAR(testing::PixelAt(*picture, 10, 10)[0], ExpandComponent(colour % 64), 3) << "picture " << index;
    }
}

// A second recording started while the first is still being completed, within the same
// second, takes a name of its own.
TEST_F(WindowRecordingTest, RecordingsInQuickSuccessionKeepEveryFile) {
    {
        WindowRecording recording(messages, EncodeHere, kRoomForAll);
        for (std::int64_t start : {0, 10, 20}) {
            recording.Toggle();
            display.Show(static_cast<std::uint8_t>(start));
            for (std::int64_t retrace = start; retrace < start + 5; ++retrace) recording.AtRetrace({retrace}, display);
            recording.Toggle();
        }
    }
    const std::vector<fs::path> videos = Videos();
    ASSERT_EQ(videos.size(), 3u) << messages.str();
    for (const fs::path& video : videos) EXPECT_EQ(testing::ReadVideoFacts(video.string()).video.packets, 5);
}

// The pictures folder is one nobody can write to: the recording stops by itself with a line
// saying why, the window hears of it at its next look, and the show goes on as before.
TEST_F(WindowRecordingTest, AnEncoderErrorEndsTheRecordingAndTheWindowHearsOfIt) {
    fs::create_directory(home_.Path() / ".config");
    std::ofstream(home_.Path() / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"/proc\"\n";
    WindowRecording recording(messages, EncodeHere, kRoomForAll);
    recording.Toggle();
    EXPECT_TRUE(recording.Recording());
    EXPECT_TRUE(testing::Eventually([&] { return recording.Poll(); })) << messages.str();
    EXPECT_FALSE(recording.Recording());
    EXPECT_FALSE(recording.Poll()) << "said twice";
    display.Show(1);
    recording.AtRetrace({0}, display);
    RenderSound(recording, 0, 1);

    std::istringstream lines(messages.str());
    std::string started;
    std::string stopped;
    std::getline(lines, started);
    std::getline(lines, stopped);
    EXPECT_TRUE(started.starts_with("zavro: recording to /proc/zavro-")) << messages.str();
    EXPECT_TRUE(stopped.starts_with("zavro: recording stopped: ")) << messages.str();
    EXPECT_TRUE(lines.peek() == std::char_traits<char>::eof()) << messages.str();
}

// An encoder on a machine too busy for it to catch up before the end: it completes its file
// only when hurried, with what it has.
class EncoderThatNeverCatchesUp final : public VideoRecording {
public:
    EncoderThatNeverCatchesUp(fs::path path, std::ostream& messages) : path_(std::move(path)), messages_(messages) {
        std::ofstream(path_) << "what is encoded";
    }
    const fs::path& Path() const override { return path_; }
    bool AddFrame(std::int64_t, const FrameSource&) override { return !ended_; }
    bool AddSound(const AudioFormat&, std::int64_t, std::span<const std::int16_t>) override { return !ended_; }
    void End(std::int64_t) override { ended_ = true; }
    void Hurry() override {
        messages_ << "zavro: recording saved to " + path_.string() + " (0.5 s)\n";
        stopped_ = true;
    }
    bool Stopped() const override { return stopped_; }

private:
    const fs::path path_;
    std::ostream& messages_;
    std::atomic<bool> ended_{false};
    std::atomic<bool> stopped_{false};
};

// The display's loss gives the files a short while: an encoder behind then completes its file
// with what it has rather than losing it.
TEST_F(WindowRecordingTest, AnEndThatCannotWaitKeepsWhatASlowEncoderHas) {
    WindowRecording recording(messages, [](const fs::path& path, std::ostream& said, VideoRecording::Capacity) {
        return std::make_unique<EncoderThatNeverCatchesUp>(path, said);
    });
    recording.Toggle();
    display.Show(1);
    recording.AtRetrace({0}, display);
    recording.FinishBy(std::chrono::steady_clock::now() + std::chrono::milliseconds(200));
    EXPECT_FALSE(recording.Recording());
    const std::vector<fs::path> videos = Videos();
    ASSERT_EQ(videos.size(), 1u) << messages.str();
    EXPECT_EQ(messages.str(), "zavro: recording to " + videos[0].string() + "\nzavro: recording saved to " +
                                  videos[0].string() + " (0.5 s)\n");
}

}  // namespace
}  // namespace zavro
