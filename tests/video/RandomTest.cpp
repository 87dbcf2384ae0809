// The unseeded generator: the same values every run, the state in 24 bits.

#include <cstdint>

#include "tests/TestSupport.h"
#include "video/Random.h"
#include "video/Machine.h"

namespace zavro {
namespace {

class RandomTest : public testing::ShowTest {};

// The inverse of an odd multiplier modulo 2^24, by Newton's iteration.
std::uint32_t InverseModulo24Bits(std::uint32_t value) {
    std::uint32_t inverse = value;
    for (int i = 0; i < 5; ++i) inverse *= 2 - value * inverse;
    return inverse & 0xFFFFFF;
}

// The state that comes before `state`.
std::uint32_t PreviousState(std::uint32_t state) {
    return ((state - 0xC39EC3u) * InverseModulo24Bits(0xFD43FD)) & 0xFFFFFF;
}

TEST_F(RandomTest, TheFirstFiveValuesAfterTheStart) {
    EXPECT_EQ(TheMachine().RandomState, 327680u);
    const std::uint32_t states[] = {11837123, 8949370, 9722709, 4858052, 5065847};
    const float values[] = {0.7055475115776062f, 0.5334240198135376f, 0.5795186161994934f, 0.289562463760376f,
                            0.30194801092147827f};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(NextRandom(), values[i]) << i;
        EXPECT_EQ(TheMachine().RandomState, states[i]) << i;
    }
}

TEST_F(RandomTest, ValuesStayBelowOneAndAreZeroOnlyForStateZero) {
    TheMachine().RandomState = PreviousState(0);
    EXPECT_EQ(NextRandom(), 0.0f);
    EXPECT_EQ(TheMachine().RandomState, 0u);

    TheMachine().RandomState = PreviousState(0xFFFFFF);
    const float highest = NextRandom();
    EXPECT_EQ(TheMachine().RandomState, 0xFFFFFFu);
    EXPECT_LT(highest, 1.0f);
    EXPECT_EQ(highest, 16777215.0f / 16777216.0f);
}

}  // namespace
}  // namespace zavro
