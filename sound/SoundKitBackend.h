#pragma once

// What does the work behind the Snd operations: the module player, or, for a test that
// needs a code no real device gives, a stand-in.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "sound/ModuleHeader.h"

namespace zavro {

class SoundKitBackend {
public:
    virtual ~SoundKitBackend() = default;

    virtual std::int16_t LoadDriver(std::string_view fileName, std::int32_t offset, std::uint8_t setting,
                                    std::int16_t size, std::int16_t& baseIo, std::uint8_t& irq, std::uint8_t& dma) = 0;
    virtual std::int16_t LoadModule(std::int16_t handle, std::int32_t offset,
                                    std::span<std::uint8_t, kModuleHeaderSize> header) = 0;
    virtual std::int16_t StartOutput(std::uint8_t channels, std::uint8_t amplification) = 0;
    virtual void PlayMusic() = 0;
    virtual std::uint8_t SetMusicVolume(std::uint8_t volume) = 0;
    virtual void StopMusic() = 0;
    virtual void StopOutput() = 0;
    virtual void FreeModule() = 0;
    virtual void UnloadDriver() = 0;

    // What was wrong with the file of the last load that failed, in plain words for the
    // user; empty when there is nothing to add to the code.
    virtual std::string FailureDetail() const { return {}; }
};

// Puts `backend` behind the Snd operations for the rest of the run; nullptr puts the module
// player back.
void UseSoundKitBackend(SoundKitBackend* backend);

}  // namespace zavro
