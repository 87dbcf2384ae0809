// Seeking by replay: a run that begins at a late retrace, replaying the show unobserved up to
// it, shows from there what an unbroken run shows, and plays its music from the same point.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>

#include "driver/Program.h"
#include "host/director/SceneList.h"
#include "host/headless/FrameDump.h"
#include "tests/TestSupport.h"

namespace zavro {
namespace {

constexpr std::int64_t kFramesAfterASeek = 350;

struct Recording {
    std::map<std::int64_t, std::uint64_t> hashes;
    AudioFormat format;
    std::int64_t firstFrame = -1;
    std::vector<std::int16_t> samples;
};

class SeekTest : public ::testing::Test {
protected:
    SeekTest() { files.CopyGeneratedFiles(); }

    // Runs the show with `keys` from `begin` (0: unbroken) to `until`, hashing each frame and
    // keeping the sound heard.
    Recording Record(const std::vector<ScriptedKey>& keys, std::int64_t begin, std::int64_t until) {
        Recording recording;
        HeadlessHost host(data, keys);
        FrameHasher hasher;
        host.SetFrameObserver([&](std::int64_t retrace, const Frame& frame) {
            recording.hashes[retrace] = hasher.Hash(frame, host.VideoMemoryChanges());
        });
        host.AudioSink().SetListener(
            [&](const AudioFormat& format, std::int64_t firstFrame, std::span<const std::int16_t> samples) {
                if (recording.firstFrame < 0) {
                    recording.format = format;
                    recording.firstFrame = firstFrame;
                }
                recording.samples.insert(recording.samples.end(), samples.begin(), samples.end());
            });
        if (begin > 0) host.BeginAt(begin, VirtualAudioSink::Unheard::Skipped);
        host.StopAfterRetrace(until);
        RunProgram(host);
        host.FinishRun();
        return recording;
    }

    MemoryDataFolder data;
    testing::DataFiles files{data};
};

// Every scene's first and last retrace, a retrace inside the wait for the title's key and
// inside the fake crash, and the last, in an order that seeks backwards as well as forwards
// and to the same retrace twice.
std::vector<std::int64_t> Targets(const std::vector<SceneSpan>& scenes) {
    std::vector<std::int64_t> targets;
    for (const SceneSpan& scene : scenes) {
        targets.push_back(scene.last);
        targets.push_back(scene.first);
        if (scene.name == "setup" || scene.name == "crash") targets.push_back((scene.first + scene.last) / 2);
    }
    targets.push_back(targets[targets.size() / 2]);
    return targets;
}

TEST_F(SeekTest, ASeekShowsTheUnbrokenRunsFramesFromWhereItLands) {
    // The title waits for its key until retrace 4000.
    const std::vector<ScriptedKey> keys{{"1", 4000}};
    const auto scenes = ListScenes([](Host& host) { RunProgram(host); }, data, keys);
    const std::int64_t last = scenes.back().last;
    const Recording unbroken = Record(keys, 0, last);
    for (const std::int64_t target : Targets(scenes)) {
        const Recording seek = Record(keys, target, std::min(target + kFramesAfterASeek, last));
        ASSERT_FALSE(seek.hashes.empty()) << target;
        EXPECT_EQ(seek.hashes.begin()->first, target);
        for (const auto& [retrace, hash] : seek.hashes) {
            ASSERT_EQ(hash, unbroken.hashes.at(retrace)) << "seek to " << target << ", retrace " << retrace;
        }
    }
}

// How close a seek's sound comes to the unbroken run's over `seconds` from the seek.
struct Closeness {
    std::int64_t bestLag = 0;  // frames
    double differenceRms = 0;  // at the best lag
    double signalRms = 0;
};

Closeness Compare(const Recording& unbroken, const Recording& seek, double seconds) {
    const int channels = seek.format.channels;
    const auto frames = static_cast<std::int64_t>(seconds * seek.format.rate);
    const std::int64_t offset = seek.firstFrame - unbroken.firstFrame;
    const auto count = static_cast<std::size_t>(frames * channels);
    const auto rmsAt = [&](std::int64_t lag, double& signal) {
        // Checked once here, so that the sums run on plain pointers: they take most of the
        // test's time otherwise.
        const std::int64_t start = (offset + lag) * channels;
        if (count > seek.samples.size() || start < 0 ||
            static_cast<std::size_t>(start) + count > unbroken.samples.size()) {
            throw std::out_of_range("the unbroken run does not hold the seek's samples at lag " + std::to_string(lag));
        }
        const std::int16_t* heard = seek.samples.data();
        const std::int16_t* expected = unbroken.samples.data() + start;
        double difference = 0;
        signal = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const double apart = static_cast<double>(heard[i]) - static_cast<double>(expected[i]);
            difference += apart * apart;
            signal += static_cast<double>(expected[i]) * static_cast<double>(expected[i]);
        }
        signal = std::sqrt(signal / static_cast<double>(frames * channels));
        return std::sqrt(difference / static_cast<double>(frames * channels));
    };
    Closeness closeness;
    closeness.differenceRms = rmsAt(0, closeness.signalRms);
    // Two milliseconds either way.
    const std::int64_t window = seek.format.rate / 500;
    for (std::int64_t lag = -window; lag <= window; ++lag) {
        double signal = 0;
        const double rms = rmsAt(lag, signal);
        if (rms < closeness.differenceRms) closeness = {lag, rms, signal};
    }
    return closeness;
}

TEST_F(SeekTest, TheMusicGoesOnFromWhereTheUnbrokenRunHasIt) {
    for (const char* key : {"1", "5"}) {
        const std::vector<ScriptedKey> keys{{key, std::nullopt}};
        const std::int64_t last = 12000;
        const Recording unbroken = Record(keys, 0, last);
        // In the middle of a pattern, on a pattern's first frame, and where the fake crash is
        // not yet reached.
        for (const std::int64_t target : {5966, 6000, 9001, 11000}) {
            const Recording seek = Record(keys, target, target + 2 * kRetracesPerSecond);
            ASSERT_EQ(seek.format, unbroken.format);
            const Closeness closeness = Compare(unbroken, seek, 2.0);
            std::printf("key %s, seek to %lld: best lag %lld frames, difference %.1f against a signal of %.1f rms\n",
                        key, static_cast<long long>(target), static_cast<long long>(closeness.bestLag),
                        closeness.differenceRms, closeness.signalRms);
            EXPECT_EQ(closeness.bestLag, 0) << key << " " << target;
            EXPECT_LT(closeness.differenceRms, closeness.signalRms / 4) << key << " " << target;
        }
    }
}

}  // namespace
}  // namespace zavro
