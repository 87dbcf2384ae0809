#pragma once

// FNV-1a 64, the hash of recordings and frame checks, with an exact shortcut for zero bytes:
// a zero byte leaves the xor step alone, so a run of k of them multiplies the state by the
// prime to the k-th power. Frames are mostly zeros (black pixels, the text cells of the
// graphics screen), so this turns most of a frame into a few multiplications.

#include <cstdint>
#include <span>

namespace zavro {

inline constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
inline constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// The state after `bytes`, continuing from `state` (kFnvOffset to start a hash).
std::uint64_t Fnv1a(std::uint64_t state, std::span<const std::uint8_t> bytes);

}  // namespace zavro
