// The page's director's cut opens for the address's key and moment, on a made-up show: a wrong
// key or moment is reported in words the user can act on, and the cut opens all the same.

#include "web/DirectorOpening.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zavro {
namespace {

// Key 0 plays a shorter show than the sound devices' keys; the lister remembers what it was asked.
struct ShowFixture {
    std::vector<std::string> asked;
    SceneLister lister = [this](const std::string& key) {
        asked.push_back(key);
        std::vector<SceneSpan> scenes = {{"warning", "Warning screen", 0, 99}, {"chomper", "Chomping disc", 100, 999}};
        if (key != "0") scenes.push_back({"fadeout", "Fade out", 1000, 1999});
        return scenes;
    };
};

TEST(DirectorOpening, OpensWhereTheAddressSaysOrReportsWhyNot) {
    const struct {
        std::optional<std::string> sound;
        std::optional<std::string> at;
        std::string key;
        std::int64_t first;
        std::vector<std::string> errors;
    } cases[] = {
        {std::nullopt, std::nullopt, "1", 0, {}},
        {"0", "chomper", "0", 100, {}},
        {"6", "1999", "6", 1999, {}},
        {"1", "0:01.43", "1", 100, {}},
        {"7", "chomper", "1", 100, {"sound: '7' is not a key from 0 to 6"}},
        {"", std::nullopt, "1", 0, {"sound: '' is not a key from 0 to 6"}},
        {"12", std::nullopt, "1", 0, {"sound: '12' is not a key from 0 to 6"}},
        {"1", "9:99", "1", 0, {"at: '9:99' is not a time such as 2:08.57"}},
        // Key 0's show has no fade out, and ends earlier.
        {"0",
         "fadeout",
         "0",
         0,
         {"at: the show plays no scene called 'fadeout' with key 0; it plays warning, chomper"}},
        {"0", "1000", "0", 0, {"at: retrace 1000 is past the show's end at retrace 999 (0:14.27) with key 0"}},
        {"x",
         "nowhere",
         "1",
         0,
         {"sound: 'x' is not a key from 0 to 6",
          "at: the show plays no scene called 'nowhere' with key 1; it plays warning, chomper, fadeout"}},
    };
    for (const auto& c : cases) {
        ShowFixture show;
        const DirectorOpening opening = OpenDirector(c.sound, c.at, show.lister);
        const std::string label = c.sound.value_or("(none)") + " at " + c.at.value_or("(none)");
        EXPECT_EQ(opening.key, c.key) << label;
        EXPECT_EQ(opening.first, c.first) << label;
        EXPECT_EQ(opening.errors, c.errors) << label;
        // The timeline is the one of the key the cut opens with, listed once.
        EXPECT_EQ(show.asked, std::vector<std::string>{c.key}) << label;
        EXPECT_EQ(opening.timeline.LastRetrace(), c.key == "0" ? 999 : 1999) << label;
    }
}

TEST(DirectorOpening, AShowWithoutItsSceneListOpensAtTheStartAndSaysWhy) {
    const DirectorOpening opening = OpenDirector("2", "10", [](const std::string&) -> std::vector<SceneSpan> {
        throw std::runtime_error("ZAVRO.003 is missing");
    });
    EXPECT_EQ(opening.key, "2");
    EXPECT_EQ(opening.first, 0);
    EXPECT_TRUE(opening.timeline.Scenes().empty());
    ASSERT_EQ(opening.errors.size(), 2u);
    EXPECT_EQ(opening.errors[0], "the scene list failed: ZAVRO.003 is missing");
    EXPECT_EQ(opening.errors[1], "at: retrace 10 is past the show's end at retrace 0 (0:00.00) with key 2");
}

}  // namespace
}  // namespace zavro
