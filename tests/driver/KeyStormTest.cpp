// The user's only say is the key on the title screen: keys hammered at every other moment
// change no frame and no event of the show.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "driver/Program.h"
#include "host/headless/FrameDump.h"
#include "host/headless/HeadlessHost.h"
#include "tests/TestSupport.h"

namespace zavro {
namespace {

struct Recording {
    std::vector<std::uint64_t> frameHashes;
    std::vector<std::pair<std::int64_t, std::string>> events;
    int exitCode = -1;
};

Recording RunShow(const std::vector<ScriptedKey>& keys) {
    MemoryDataFolder data;
    testing::DataFiles(data).CopyGeneratedFiles();
    HeadlessHost host(data, keys);
    Recording recording;
    FrameHasher hasher;
    host.SetFrameObserver([&](std::int64_t, const Frame& frame) {
        recording.frameHashes.push_back(hasher.Hash(frame, host.VideoMemoryChanges()));
    });
    host.SetTraceObserver([&](std::int64_t retrace, const TraceEvent& event) {
        recording.events.emplace_back(retrace, event.event + " " + testing::TraceFields(event));
    });
    recording.exitCode = RunProgram(host).exitCode;
    host.FinishRun();
    return recording;
}

TEST(KeyStorm, KeysPressedAfterTheChoiceChangeNothing) {
    const Recording quiet = RunShow({{"1", std::nullopt}});
    ASSERT_EQ(quiet.exitCode, 0);

    // Every kind of key, including the digits that choose on the title screen, at retraces
    // all through the show and at each scene's start, after "1" was chosen.
    std::vector<ScriptedKey> storm = {{"1", std::nullopt}};
    const std::vector<std::string> kinds = {
        "0", "6", "x", " ", "\r", "\x1b", std::string("\0;", 2), std::string("\0H", 2)};
    std::size_t kind = 0;
    for (std::int64_t retrace = 3796; retrace < 20116; retrace += 13)
        storm.push_back({kinds[kind++ % kinds.size()], retrace});
    for (const std::int64_t sceneStart : {3795, 4570, 5966, 7661, 8890, 11276, 12970, 13965, 14960, 17212, 18502}) {
        storm.push_back({"5", sceneStart});
        storm.push_back({"z", sceneStart + 1});
    }
    const Recording stormy = RunShow(storm);

    EXPECT_EQ(stormy.exitCode, quiet.exitCode);
    EXPECT_EQ(stormy.events, quiet.events);
    ASSERT_EQ(stormy.frameHashes.size(), quiet.frameHashes.size());
    EXPECT_TRUE(stormy.frameHashes == quiet.frameHashes) << "a frame changed";
}

}  // namespace
}  // namespace zavro
