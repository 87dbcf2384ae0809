// The scene list: where each scene begins and ends for a run's keys.

#include <gtest/gtest.h>

#include "driver/Program.h"
#include "host/director/SceneList.h"
#include "tests/TestSupport.h"

namespace zavro {
namespace {

class SceneListTest : public ::testing::Test {
protected:
    SceneListTest() { files.CopyGeneratedFiles(); }

    MemoryDataFolder data;
    testing::DataFiles files{data};
};

void RunShow(Host& host) { RunProgram(host); }

std::vector<std::string> Names(const std::vector<SceneSpan>& scenes) {
    std::vector<std::string> names;
    for (const SceneSpan& scene : scenes) names.push_back(scene.name);
    return names;
}

TEST_F(SceneListTest, TheScenesFollowOneAnotherToTheShowsLastRetrace) {
    const auto scenes = ListScenes(RunShow, data, {{"1", std::nullopt}});
    // A key pressed before the title appears answers it at once: the title shows no frame.
    EXPECT_EQ(Names(scenes), (std::vector<std::string>{"warning", "reveal", "wipe", "chomper", "scroller", "ball",
                                                       "counter", "dots", "noise", "fractal", "crash", "end"}));
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.front().first, 0);
    for (std::size_t i = 1; i < scenes.size(); ++i) EXPECT_EQ(scenes[i].first, scenes[i - 1].last + 1);
    EXPECT_EQ(scenes[3].first, 5966);
    EXPECT_EQ(scenes[3].last, 7660);
    EXPECT_EQ(scenes[3].title, "Chomping disc");
    // With music the closing text stays through the fade-out.
    EXPECT_EQ(scenes.back().last, 20116);
}

TEST_F(SceneListTest, TheTitleLastsUntilItsKeyAndTheListEndsWhereNoKeyComes) {
    const auto later = ListScenes(RunShow, data, {{"0", 4000}});
    ASSERT_GE(later.size(), 3u);
    EXPECT_EQ(later[1].name, "setup");
    EXPECT_EQ(later[1].last, 3999);
    // The key is taken at its retrace, and the next scene begins in it.
    EXPECT_EQ(later[2].first, 4000);

    const auto none = ListScenes(RunShow, data, {});
    EXPECT_EQ(Names(none), (std::vector<std::string>{"warning", "setup"}));
}

TEST_F(SceneListTest, FindsASceneByEitherNameInAnyCase) {
    const auto scenes = ListScenes(RunShow, data, {{"1", std::nullopt}});
    const struct {
        const char* name;
        const char* found;
    } cases[] = {{"chomper", "chomper"},    {"CHOMPER", "chomper"}, {"ChomperScene", "chomper"},
                 {"endtextscene", "end"},   {"end", "end"},         {"setup", "none"},
                 {"Chomper Scene", "none"}, {"disc", "none"},       {"", "none"}};
    for (const auto& c : cases) {
        const SceneSpan* scene = FindScene(scenes, c.name);
        EXPECT_EQ(scene != nullptr ? scene->name : "none", c.found) << c.name;
    }
    EXPECT_EQ(SceneAt(scenes, 5965)->name, "wipe");
    EXPECT_EQ(SceneAt(scenes, 5966)->name, "chomper");
    EXPECT_EQ(SceneAt(scenes, 99999)->name, "end");
}

}  // namespace
}  // namespace zavro
