#include "host/window/show/FrameMailbox.h"

#include <gtest/gtest.h>

namespace zavro {
namespace {

void PostMarked(FrameMailbox& mailbox, std::uint8_t mark, bool expectWake) {
    mailbox.Draft().videoMemory[0] = mark;
    EXPECT_EQ(mailbox.Post(), expectWake) << int{mark};
}

TEST(FrameMailbox, HandsOverOnlyTheNewestFrameOnce) {
    FrameMailbox mailbox;
    EXPECT_EQ(mailbox.TakeNewest(), nullptr);

    PostMarked(mailbox, 1, true);
    PostMarked(mailbox, 2, false);  // the presenting side has yet to take the first
    PostMarked(mailbox, 3, false);
    const Frame* frame = mailbox.TakeNewest();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->videoMemory[0], 3);
    EXPECT_EQ(mailbox.TakeNewest(), nullptr);

    PostMarked(mailbox, 4, true);
    // The taken frame stays as it was while the show fills and posts others.
    const Frame* next = mailbox.TakeNewest();
    ASSERT_NE(next, nullptr);
    PostMarked(mailbox, 5, true);
    PostMarked(mailbox, 6, false);
    EXPECT_EQ(next->videoMemory[0], 4);
    EXPECT_EQ(mailbox.TakeNewest()->videoMemory[0], 6);
}

}  // namespace
}  // namespace zavro
