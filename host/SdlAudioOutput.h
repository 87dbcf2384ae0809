#pragma once

// The window host's sound device: an SDL2 audio device whose own thread pulls the samples
// from the source, in buffers of about 23 ms or less, so what is heard lags the show by
// well under 60 ms.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "port/AudioOutput.h"

namespace zavro {

class SdlAudioOutput final : public AudioOutput {
public:
    SdlAudioOutput() = default;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;
    ~SdlAudioOutput() override;

    bool Probe(const AudioFormat& format) override;
    bool Open(const AudioFormat& format, AudioSource& source) override;
    void Start() override;
    void Stop() override;
    void Close() override;

    // Frames the device asks for at a time at `rate`.
    static int BufferFrames(int rate);

private:
    bool InitAudio();
    SDL_AudioDeviceID OpenDevice(const AudioFormat& format, SDL_AudioCallback callback, void* user);
    static void Pull(void* user, Uint8* stream, int length);
    void Fill(Uint8* stream, int length);

    bool audioInitialised_ = false;
    SDL_AudioDeviceID device_ = 0;
    AudioFormat format_;
    AudioSource* source_ = nullptr;
    std::vector<std::int16_t> scratch_;
};

}  // namespace zavro
