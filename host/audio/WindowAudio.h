#pragma once

// The sound device the window host gives the show: the machine's own through SDL, or, when
// there is none to open, a silent one that keeps the music's time; and between the show's
// music and either, the user's level, mute and pause.

#include <atomic>
#include <cstdint>
#include <span>

#include "host/audio/SdlAudioOutput.h"
#include "host/audio/SilentAudioOutput.h"
#include "port/AudioOutput.h"

namespace zavro {

// The show thread opens, starts, stops and closes it; the window's thread sets the level,
// the mute and the pause at any time.
class WindowAudio final : public AudioOutput {
public:
    // `device` must outlive this object. `volumePercent` is 0 to 100.
    WindowAudio(SdlAudioOutput& device, int volumePercent, bool muted);
    WindowAudio(const WindowAudio&) = delete;
    WindowAudio& operator=(const WindowAudio&) = delete;
    ~WindowAudio() override { Close(); }

    // The first time the device cannot be opened, says once on standard error that the show
    // plays without sound, and answers from then on with the silent output.
    bool Probe(const AudioFormat& format) override;
    bool Open(const AudioFormat& format, AudioSource& source) override;
    void Start() override;
    void Stop() override;
    void Close() override;

    // Returns whether the sound is muted now.
    bool ToggleMute();
    // While paused, the music stands still: the show's music is not asked for samples, and
    // the device plays silence.
    void SetPaused(bool paused);

    // The factor a sample is multiplied by at `volumePercent`, in 1/65536: the percentage
    // counts as desktop mixers count theirs, cubed, so that equal steps sound about equally
    // loud.
    static std::int32_t GainAt(int volumePercent);

private:
    // What the device pulls: the show's music at the user's level.
    class Levelled final : public AudioSource {
    public:
        explicit Levelled(WindowAudio& owner) : owner_(owner) {}
        void Render(std::span<std::int16_t> samples) override;
        void Skip(std::int64_t frames) override;
        AudioSource* music = nullptr;

    private:
        WindowAudio& owner_;
    };

    void UseSilentOutput();

    SdlAudioOutput& device_;
    SilentAudioOutput silent_;
    AudioOutput* open_ = nullptr;
    bool silentChosen_ = false;
    Levelled levelled_{*this};
    const std::int32_t gain_;
    std::atomic<bool> muted_;
    std::atomic<bool> paused_{false};
};

}  // namespace zavro
