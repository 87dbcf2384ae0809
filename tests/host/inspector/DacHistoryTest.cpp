// The DAC history keeps the last retraces, no more, and tells which entries the last retrace
// changed; a jump in the show starts it afresh.

#include "host/inspector/DacHistory.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/TestSupport.h"

namespace zavro {
namespace {

TEST(DacHistory, KeepsTheLastRetracesNewestFirst) {
    DacHistory history(3);
    for (std::uint8_t pushed = 1; pushed <= 5; ++pushed) history.Push(testing::DacFilledWith(pushed));
    ASSERT_EQ(history.Size(), 3u);
    EXPECT_EQ(history.Back(0), testing::DacFilledWith(5));
    EXPECT_EQ(history.Back(1), testing::DacFilledWith(4));
    EXPECT_EQ(history.Back(2), testing::DacFilledWith(3));
    EXPECT_THROW(history.Back(3), std::out_of_range);
    EXPECT_THROW(DacHistory(0), std::invalid_argument);
}

TEST(DacHistory, ChangedHoldsTheEntriesThatDifferFromTheRetraceBefore) {
    DacHistory history(10);
    const DacColors before = testing::DacFilledWith(30);
    history.Push(before);
    EXPECT_TRUE(history.Changed().none()) << "a first retrace has nothing to differ from";

    // One component of each: red, green and blue count alike, and the ends of the DAC too.
    DacColors after = before;
    after[0 * 3 + 0] = 31;
    after[17 * 3 + 1] = 0;
    after[255 * 3 + 2] = 63;
    history.Push(after);
    std::bitset<256> expected;
    expected.set(0).set(17).set(255);
    EXPECT_EQ(history.Changed(), expected);

    history.Push(after);
    EXPECT_TRUE(history.Changed().none());
}

TEST(DacHistory, ClearStartsAfreshAfterAJump) {
    DacHistory history(4);
    for (std::uint8_t pushed = 1; pushed <= 6; ++pushed) history.Push(testing::DacFilledWith(pushed));
    history.Clear();
    EXPECT_EQ(history.Size(), 0u);
    EXPECT_TRUE(history.Changed().none());

    history.Push(testing::DacFilledWith(9));
    EXPECT_TRUE(history.Changed().none()) << "the retrace after a jump is not compared with the one before it";
    history.Push(testing::DacFilledWith(10));
    ASSERT_EQ(history.Size(), 2u);
    EXPECT_EQ(history.Back(0), testing::DacFilledWith(10));
    EXPECT_EQ(history.Back(1), testing::DacFilledWith(9));
    EXPECT_THROW(history.Back(2), std::out_of_range);
}

}  // namespace
}  // namespace zavro
