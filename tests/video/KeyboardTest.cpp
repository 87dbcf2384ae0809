// The keyboard poll: pending keys in order, the empty text at once when none is pending, and
// the rule by which a busy key loop lets the retrace clock move on.

#include <cstdint>
#include <string>

#include "tests/TestSupport.h"
#include "video/Dac.h"
#include "video/Keyboard.h"
#include "video/Palette.h"

namespace zavro {
namespace {

class KeyboardTest : public testing::ShowTest {};

TEST_F(KeyboardTest, PendingKeysComeInOrderAndAnEmptyPollCostsNothing) {
    host.AddKey({"1", std::nullopt});
    host.AddKey({std::string("\0H", 2), std::nullopt});
    EXPECT_EQ(ReadKey(), "1");
    EXPECT_EQ(ReadKey(), std::string("\0H", 2));
    for (int poll = 0; poll < kIdlePollRun - 1; ++poll) EXPECT_EQ(ReadKey(), "");
    EXPECT_EQ(host.RetraceCount(), 0);
}

TEST_F(KeyboardTest, ABusyKeyLoopReachesAKeyPressedLater) {
    host.AddKey({"7", 25});
    std::string key;
    while ((key = ReadKey()).empty()) {
    }
    EXPECT_EQ(key, "7");
    EXPECT_EQ(host.RetraceCount(), 25);
}

TEST_F(KeyboardTest, PollsBetweenOtherWorkOrRetraceWaitsDoNotMoveTheClock) {
    host.AddKey({"7", 1000});
    // One poll per retrace, as a scene that only looks at the keyboard would make.
    for (int frame = 0; frame < 3 * kIdlePollRun; ++frame) {
        WaitRetrace();
        EXPECT_EQ(ReadKey(), "");
    }
    EXPECT_EQ(host.RetraceCount(), 3 * kIdlePollRun);
    // Polls with palette work between them.
    for (int poll = 0; poll < 3 * kIdlePollRun; ++poll) {
        SetDacWriteIndex(5);
        WriteDacComponent(poll);
        EXPECT_EQ(ReadKey(), "");
    }
    EXPECT_EQ(host.RetraceCount(), 3 * kIdlePollRun);
}

}  // namespace
}  // namespace zavro
