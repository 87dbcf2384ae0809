/*
 * Runs the whole program headless from a folder on disk holding every generated data file,
 * recording each traced event except file events together with its retrace. Each test picks a key
 * on the title screen and runs the program to its end. It then checks the scene start times, the
 * sound kit calls, the final text screen, and that the folder holds exactly the copied files,
 * unchanged. The constructor copies the files and installs the observer before any test runs the
 * program.
 */
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "driver/Program.h"
#include "tests/TestSupport.h"
#include "video/Display.h"
#include "video/Machine.h"

namespace zavro {
namespace {

namespace fs = std::filesystem;

struct Event {
    std::int64_t retrace;
    std::string event;
    std::string fields;
};

// The whole show from a folder holding copies of every generated data file.
class WholeShowTest : protected testing::FolderOnDisk, public testing::ShowTest {
protected:
    // FolderOnDisk is listed first among the bases, so it is constructed before ShowTest and its
    // disk is ready to pass on.
    WholeShowTest() : ShowTest(disk) {
        // These bytes are the reference that ExpectDataFilesUntouched compares against after the
        // run.
        for (const std::string& name : folder.CopyGeneratedFiles()) dataFiles[name] = folder.ReadFile(name);
        host.SetTraceObserver([this](std::int64_t retrace, const TraceEvent& traced) {
            const std::string& event = traced.event;
            const std::string fields = testing::TraceFields(traced);
            // File events are dropped, so the event list holds only scene, sound and other events.
            if (event != "file") events.push_back({retrace, std::string(event), std::string(fields)});
        });
    }

    std::vector<std::pair<std::string, std::int64_t>> SceneStarts() const {
        std::vector<std::pair<std::string, std::int64_t>> starts;
        for (const Event& e : events) {
            // The name is the fields string without its first eight characters and its last one.
            if (e.event == "scene") starts.emplace_back(e.fields.substr(8, e.fields.size() - 9), e.retrace);
        }
        return starts;
    }

    std::vector<Event> SoundCalls() const {
        std::vector<Event> calls;
        for (const Event& e : events) {
            if (e.event == "sound") calls.push_back(e);
        }
        return calls;
    }

    void ExpectDataFilesUntouched() const {
        ASSERT_EQ(dataFiles.size(), 18u) << "the build makes ZAVRO.001 to ZAVRO.018";
        std::size_t found = 0;
        // Every entry must be a copied name with identical bytes. The final count check then shows
        // that none was deleted either.
        for (const auto& entry : fs::directory_iterator(folder.Path())) {
            ++found;
            const std::string name = entry.path().filename().string();
            ASSERT_EQ(dataFiles.count(name), 1u) << "the run left " << name << " behind";
            EXPECT_EQ(folder.ReadFile(name), dataFiles.at(name)) << name;
        }
        EXPECT_EQ(found, dataFiles.size());
    }

    std::map<std::string, std::vector<std::uint8_t>> dataFiles;
    std::vector<Event> events;
};

TEST_F(WholeShowTest, SilentRunPlaysEveryLateSceneOnTimeAndEndsOnTheClosingText) {
    // Key 0 picks a run without music, so no sound call may be traced.
    host.AddKey({"0", std::nullopt});
    const testing::FrameLog log(host, {19990});
    const ProgramResult result = RunProgram(host);
    host.FinishRun();

    EXPECT_EQ(result.exitCode, 0) << result.hostStopReason;
    EXPECT_EQ(host.RetraceCount(), 19990);
    const std::vector<std::pair<std::string, std::int64_t>> lateScenes = {
        {"CounterScene", 11276},   {"DotsScene", 12970},      {"NoiseScene", 13965},
        {"FractalScene", 14960},   {"FakeCrashScene", 17212}, {"EndTextScene", 18502}};
    const auto starts = SceneStarts();
    ASSERT_GE(starts.size(), lateScenes.size());
    // Only the last six scene starts are compared, in order and to the retrace.
    EXPECT_EQ(std::vector(starts.end() - static_cast<std::ptrdiff_t>(lateScenes.size()), starts.end()), lateScenes);
    EXPECT_TRUE(SoundCalls().empty());

    const Frame& last = log.At(19990);
    EXPECT_EQ(last.screen, Screen::Text80);
    EXPECT_EQ(last.cursorRow, 7);
    EXPECT_EQ(last.cursorColumn, 1);
    EXPECT_EQ(testing::TextScreenRow(last, 1), "Quick-Basic 4.5:  When you have NO choice of doing a demo REALTIME,");
    EXPECT_EQ(testing::TextScreenRow(last, 5), "                Now that you have watched it, go read ZAVRO.NFO");
    ExpectDataFilesUntouched();
}

TEST_F(WholeShowTest, WithMusicTheCrashMutesItAndTheEndFadesItOutAndStopsIt) {
    host.AddKey({"1", std::nullopt});
    const testing::FrameLog log(host, {19990 + 126});
    const ProgramResult result = RunProgram(host);
    host.FinishRun();

    EXPECT_EQ(result.exitCode, 0) << result.hostStopReason;
    EXPECT_EQ(host.RetraceCount(), 19990 + 126);
    std::vector<std::pair<std::int64_t, std::string>> lateCalls;
    for (const Event& call : SoundCalls()) {
        if (call.retrace >= 17212) lateCalls.emplace_back(call.retrace, call.fields);
    }
    // The crash mutes the music 824 retraces after it starts and restores volume 63 at 1125.
    std::vector<std::pair<std::int64_t, std::string>> expected = {
        {17212 + 824, R"("op":"SndSetMusicVolume","args":[0],"result":0)"},
        {17212 + 1125, R"("op":"SndSetMusicVolume","args":[63],"result":63)"}};
    // The fade steps down one level every two retraces: 63 at 19990, 62 at 19992, down to 1 at
    // 20114.
    for (int volume = 63; volume >= 1; --volume) {
        const std::string v = std::to_string(volume);
        expected.emplace_back(19990 + 2 * (63 - volume),
                              R"("op":"SndSetMusicVolume","args":[)" + v + R"(],"result":)" + v);
    }
    // The stop sequence, then the program end runs the kit's exit routine, which unloads the
    // driver once more (and finds none loaded).
    for (const char* op : {"SndStopMusic", "SndStopOutput", "SndFreeModule", "SndUnloadDriver", "SndUnloadDriver"}) {
        // The stop calls all fall at 19990 + 126, two retraces after volume 1, and are traced
        // without a result.
        expected.emplace_back(19990 + 126, std::string(R"("op":")") + op + R"(","args":[])");
    }
    EXPECT_EQ(lateCalls, expected);
    EXPECT_EQ(log.At(19990 + 126).cursorRow, 7);
    ExpectDataFilesUntouched();
}

}  // namespace
}  // namespace zavro
