// When the title screen counts as waiting for its key: from its first idle poll to the next
// scene.

#include "host/titlemenu/TitleWait.h"

#include <gtest/gtest.h>

#include <string>

namespace zavro {
namespace {

TraceEvent Scene(std::string name) { return TraceEvent{"scene", {}}.With("name", std::move(name)); }

TEST(TitleWait, WaitsFromTheTitlesFirstIdlePollToTheNextScene) {
    TitleWait wait;
    // The warning screen idles too, between its pictures, but waits for no key of the menu.
    EXPECT_FALSE(wait.Traced(Scene("WarningScreen")));
    EXPECT_FALSE(wait.IdledForKey());
    EXPECT_FALSE(wait.Traced(Scene("SetupScreen")));
    EXPECT_FALSE(wait.Waiting()) << "the picture may not be up before the first poll";
    // A file opened or a sound call on the way is no new scene.
    EXPECT_FALSE(wait.Traced(TraceEvent{"file", {}}.With("op", std::string("open"))));
    EXPECT_TRUE(wait.IdledForKey());
    EXPECT_TRUE(wait.Waiting());
    EXPECT_FALSE(wait.IdledForKey()) << "a wait begins once";
    EXPECT_FALSE(wait.Traced(TraceEvent{"sound", {}}));
    EXPECT_TRUE(wait.Waiting());
    EXPECT_TRUE(wait.Traced(Scene("StartMusic")));
    EXPECT_FALSE(wait.Waiting());
    EXPECT_FALSE(wait.IdledForKey()) << "a later scene's key poll is no title wait";
}

TEST(TitleWait, AReplayFromTheStartWaitsAgain) {
    TitleWait wait;
    wait.Traced(Scene("SetupScreen"));
    wait.IdledForKey();
    EXPECT_TRUE(wait.Traced(Scene("WarningScreen")));
    EXPECT_FALSE(wait.Waiting());
    wait.Traced(Scene("SetupScreen"));
    EXPECT_TRUE(wait.IdledForKey());
}

}  // namespace
}  // namespace zavro
