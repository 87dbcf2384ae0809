#pragma once

// The record the sound kit fills when it loads a module. The program relies on one field:
// ChannelMap, one byte per music channel, 255 for a channel the module does not use.

#include <array>
#include <cstddef>
#include <cstdint>

namespace zavro {

inline constexpr std::size_t kModuleHeaderSize = 158;
inline constexpr std::size_t kChannelMapOffset = 81;
inline constexpr std::size_t kChannelMapSize = 32;
inline constexpr std::uint8_t kUnusedChannel = 255;

using ModuleHeaderRecord = std::array<std::uint8_t, kModuleHeaderSize>;

}  // namespace zavro
