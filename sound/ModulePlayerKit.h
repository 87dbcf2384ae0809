#pragma once

// Our sound kit: a driver image chooses the output profile, libopenmpt decodes and mixes
// the module, and the host's audio output asks for the sound of each retrace as the show
// reaches it. The show's calls and the output's requests meet under one lock.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "port/AudioOutput.h"
#include "sound/DriverPack.h"
#include "sound/ModuleDecoder.h"
#include "sound/OutputStage.h"
#include "sound/SoundKitBackend.h"

namespace zavro {

class ModulePlayerKit final : public SoundKitBackend, public AudioSource {
public:
    ModulePlayerKit() = default;
    // Stops the sound device first: it must not pull sound from a kit that is going.
    ~ModulePlayerKit() override;
    ModulePlayerKit(const ModulePlayerKit&) = delete;
    ModulePlayerKit& operator=(const ModulePlayerKit&) = delete;

    std::int16_t LoadDriver(std::string_view fileName, std::int32_t offset, std::uint8_t setting, std::int16_t size,
                            std::int16_t& baseIo, std::uint8_t& irq, std::uint8_t& dma) override;
    std::int16_t LoadModule(std::int16_t handle, std::int32_t offset,
                            std::span<std::uint8_t, kModuleHeaderSize> header) override;
    std::int16_t StartOutput(std::uint8_t channels, std::uint8_t amplification) override;
    void PlayMusic() override;
    std::uint8_t SetMusicVolume(std::uint8_t volume) override;
    void StopMusic() override;
    void StopOutput() override;
    void FreeModule() override;
    void UnloadDriver() override;

    std::string FailureDetail() const override { return failureDetail_; }

    void Render(std::span<std::int16_t> samples) override;
    void Skip(std::int64_t frames) override;
    void SetTempo(double factor) override;

private:
    AudioFormat Format() const;
    // Brings the module to where the music has got to after frames were skipped.
    void CatchUp();

    std::int16_t Refuse(std::int16_t code, std::string detail);

    std::string failureDetail_;
    std::mutex
        mutex_;  // guards what Render and Skip use: module_, playing_, the frame counts, stage_, mix_, mixSettings_
    bool driverLoaded_ = false;
    bool driverReady_ = false;
    DriverImage driver_;
    std::uint8_t setting_ = 0;
    std::size_t mixFrames_ = 0;
    MixSettings mixSettings_;
    std::unique_ptr<ModuleDecoder> module_;
    bool playing_ = false;
    // Frames of music played since it started, and skipped since the last render.
    std::int64_t playedFrames_ = 0;
    std::int64_t skippedFrames_ = 0;
    // The tempo factor the music renders at; its catch-up after skipped frames is at 1.
    double tempo_ = 1.0;
    std::atomic<int> volume_{kMaxMusicVolume};
    OutputStage stage_;
    std::vector<float> mix_;
    AudioOutput* output_ = nullptr;
};

}  // namespace zavro
