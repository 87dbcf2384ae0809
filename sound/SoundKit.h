#pragma once

// The nine operations of the sound kit, with the program's arguments in the program's
// order. Every call is traced as a "sound" event with its arguments and result.
//
// What the program's fixed arguments mean to our kit:
// - SndLoadDriver's setting byte (44) is a set of flags: 4 lets the driver interpolate,
//   8 ramps volume changes inside the mix so notes never click, 32 lets a stereo driver
//   play in stereo. Other bits are not used.
// - Its size (4096) reaches the driver as its upper byte, the length of the mixing buffer in
//   pages of 256 frames: 16 mixes at most 4096 frames at a time. 0 leaves no buffer (code 8).
// - Its base I/O address, IRQ level and DMA channel come back as the driver image states
//   them for the device.
// - SndStartOutput's channel count is the number of voices the device mixes: the module's
//   channels from that one on stay silent. Its byte is the amplification of the output,
//   1 for the mix as it is, n for n times louder (0 counts as 1).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "sound/ModuleHeader.h"

namespace zavro {

// 0 when the driver is ready; otherwise the code that Part of the program reports.
std::int16_t SndLoadDriver(std::string_view fileName, std::int32_t offset, std::uint8_t setting, std::int16_t size,
                           std::int16_t& baseIo, std::uint8_t& irq, std::uint8_t& dma);
// Loads the module from the open file `handle` from `offset` on, fills `header`; the status
// (0 = loaded) is stored in `status` and returned.
std::int16_t SndLoadModule(std::int16_t handle, std::int32_t offset, std::int16_t& status,
                           std::span<std::uint8_t, kModuleHeaderSize> header);
// 0 when the device plays; otherwise the driver code that stopped it.
std::int16_t SndStartOutput(std::uint8_t channels, std::uint8_t amplification);
void SndPlayMusic();
// Volume 0..63 (higher is taken as 63); returns the volume now in force.
std::uint8_t SndSetMusicVolume(std::uint8_t volume);
void SndStopMusic();
void SndStopOutput();
void SndFreeModule();
// Shuts everything the driver runs down and unloads it; nothing when no driver is loaded.
void SndUnloadDriver();

// Not one of the kit's operations but our own addition: what was wrong with the file of the
// last load that failed, in plain words, or empty when the code says it all.
std::string SndFailureDetail();

}  // namespace zavro
