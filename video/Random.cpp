#include "video/Random.h"

namespace zavro {

namespace {
constexpr std::uint32_t kInitialState = 0x050000;
constexpr std::uint32_t kMultiplier = 0xFD43FD;
constexpr std::uint32_t kIncrement = 0xC39EC3;
constexpr std::uint32_t kModulusMask = 0xFFFFFF;
constexpr float kModulus = 16777216.0f;
}  // namespace

std::uint32_t RandomState = kInitialState;

float NextRandom() {
    RandomState = static_cast<std::uint32_t>(
        (std::uint64_t{RandomState} * kMultiplier + kIncrement) & kModulusMask);
    return static_cast<float>(RandomState) / kModulus;
}

void ResetRandom() { RandomState = kInitialState; }

}  // namespace zavro
