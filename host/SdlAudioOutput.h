#pragma once

// The window host's sound device: an SDL2 audio device whose own thread pulls the samples
// from the source, in buffers of about 23 ms or less, so what is heard lags the show by
// well under 60 ms.

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "port/AudioOutput.h"

namespace zavro {

// The show thread opens, starts, stops and closes it; the window's thread may close it when
// the device goes away, and silence it when the program must end at once.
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

    // SDL reported the device `removed` gone. When it is this output's, it is closed, so
    // nothing is left pulling from the source, and the calls that follow do nothing until the
    // next Open. Returns whether it was this output's.
    bool CloseIfRemoved(SDL_AudioDeviceID removed);

    // For the program's last moments, from any thread: the source is not called again and the
    // device plays silence. Neither waits for the show thread nor for a pull under way, since
    // either may be what keeps the program from ending.
    void Silence() noexcept { silenced_.store(true, std::memory_order_release); }

    // Frames the device asks for at a time at `rate`.
    static int BufferFrames(int rate);

private:
    bool InitAudio();
    SDL_AudioDeviceID OpenDevice(const AudioFormat& format, SDL_AudioCallback callback, void* user);
    void CloseDevice();
    static void Pull(void* user, Uint8* stream, int length);
    void Fill(Uint8* stream, int length);

    // Held by every call that opens, pauses or closes a device; never by the pulls.
    std::mutex mutex_;
    bool audioInitialised_ = false;
    SDL_AudioDeviceID device_ = 0;
    AudioFormat format_;
    AudioSource* source_ = nullptr;
    std::vector<std::int16_t> scratch_;
    std::atomic<bool> silenced_{false};
};

}  // namespace zavro
