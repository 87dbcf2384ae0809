/*
 * Advances the 24-bit linear congruential state and divides it by 2^24; every state below 2^24 is
 * exact in a float, so the result stays below 1.
 */
#include "video/Random.h"

#include "video/Machine.h"

namespace zavro {

namespace {
constexpr std::uint32_t kMultiplier = 0xFD43FD;
constexpr std::uint32_t kIncrement = 0xC39EC3;
constexpr std::uint32_t kModulusMask = 0xFFFFFF;
constexpr float kModulus = 16777216.0f;
}  // namespace

float NextRandom() {
    std::uint32_t& state = TheMachine().RandomState;
    state = static_cast<std::uint32_t>((std::uint64_t{state} * kMultiplier + kIncrement) & kModulusMask);
    return static_cast<float>(state) / kModulus;
}

}  // namespace zavro
