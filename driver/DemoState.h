#pragma once

// The state that more than one routine of the show reads or writes, and the sine table.

#include <array>
#include <cstdint>

namespace zavro {

// 1 until the title screen takes a key; then 0 (a sound device was chosen) or 1 (no sound).
extern std::int16_t SoundOff;
// -1 once music plays; never set back to 0.
extern std::int16_t MusicOn;
// Where the chosen driver image starts in the driver pack.
extern std::int32_t DriverOffset;

inline constexpr std::size_t kModuleHeaderSize = 158;
inline constexpr std::size_t kChannelMapOffset = 81;
inline constexpr std::size_t kChannelMapSize = 32;
inline constexpr std::uint8_t kUnusedChannel = 255;
// Filled by the sound kit when it loads the module; ChannelMap holds one byte per music
// channel, 255 for a channel the module does not use.
extern std::array<std::uint8_t, kModuleHeaderSize> ModuleHeader;

// 32 x sin over two full periods plus one entry, 128 entries a turn.
extern std::array<std::int16_t, 257> SineTable;

// The glyph of each character code as an 8 x 8 block image, 71 words per slot.
inline constexpr std::size_t kGlyphSlotWords = 71;
extern std::array<std::int16_t, kGlyphSlotWords * 256> GlyphSheet;

void BuildSineTable();
float AngleToRadians(const std::int16_t& angle);

// Everything back to zero, as at program start.
void ResetDemoState();

}  // namespace zavro
