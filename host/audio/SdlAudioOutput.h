#pragma once

// The window host's sound device: an SDL2 audio device that plays what the show renders
// retrace by retrace. The show thread renders the frames due by each retrace as it reaches
// it, exactly as the headless device does, and queues them; the device's own thread only
// copies from the queue. So the window plays the samples of a headless recording, with every
// volume change on the frame of its retrace, some 40 ms later than the show draws them.

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <ostream>
#include <span>
#include <vector>

#include "host/audio/PlayoutQueue.h"
#include "host/present/RetraceRender.h"
#include "port/AudioOutput.h"

namespace zavro {

// The show thread probes, opens, starts, stops and closes it and tells it of every retrace;
// the window's thread may close it when the device goes away, and silence it when the
// program must end at once.
class SdlAudioOutput final : public AudioOutput {
public:
    SdlAudioOutput() = default;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;
    ~SdlAudioOutput() override;

    // A device that answers stays open, paused, for the Open of the same format that follows.
    bool Probe(const AudioFormat& format) override;
    bool Open(const AudioFormat& format, AudioSource& source) override;
    void Start() override;
    void Stop() override;
    void Close() override;

    // The show has reached the start of `retrace`: renders the sound due by then, on the
    // calling thread, for the device to play. Cheap when the retrace is not new.
    void AdvanceTo(std::int64_t retrace);
    // The same for sound that goes unheard, as in a replay to a later retrace: the source skips
    // the frames due by then instead of rendering them. The sound heard after a skip starts
    // the queue afresh at its starting depth, as when the device started: what it held from
    // before the skip is dropped, and what the device missed meanwhile is not made up for.
    void SkipTo(std::int64_t retrace);
    // A new run of the show starts at retrace 0, its sound stopped; on the show thread.
    void Rewind() { retrace_ = 0; }
    // Slow motion, on the show thread: the retraces AdvanceTo reaches from now on last
    // `slowdown` times as long, and their music plays that much slower at its own pitch.
    // Sound skipped goes at the speed of 1 all the same, so a replay lands where it would.
    void SetSlowdown(int slowdown) { slowdown_ = slowdown; }

    // From any thread: a paused device asks for nothing, so the queue keeps what the show
    // rendered up to the pause and plays on from there when it resumes.
    void SetPaused(bool paused);

    // Where to say, in a line each, the device's rate, buffer and latency when it opens, and
    // how closely the sound kept to the show's clock when it closes; nullptr for nowhere.
    void SetReport(std::ostream* report) { report_ = report; }

    // Hears, on the show thread, every block of sound as it is queued for the device:
    // `firstFrame` counts frames at `format.rate` from retrace 0. Call it before the show starts.
    using Listener =
        std::function<void(const AudioFormat& format, std::int64_t firstFrame, std::span<const std::int16_t> samples)>;
    void SetListener(Listener listener) { listener_ = std::move(listener); }

    // SDL reported the device `removed` gone. When it is this output's, it is closed, so
    // nothing is left pulling from the source, and the calls that follow do nothing until the
    // next Open. Returns whether it was this output's.
    bool CloseIfRemoved(SDL_AudioDeviceID removed);

    // For the program's last moments, from any thread: the device plays silence from now on.
    // Neither waits for the show thread nor for a pull under way, since either may be what
    // keeps the program from ending.
    void Silence() noexcept { silenced_.store(true, std::memory_order_release); }

    // Frames the device asks for at a time at `rate`: the power of two at most a retrace long.
    static int BufferFrames(int rate);
    // Frames queued when the device starts: two retraces and a device buffer, enough for a
    // show thread that wakes some milliseconds late.
    static int StartDepthFrames(int rate);

private:
    bool InitAudio();
    bool OpenDevice(const AudioFormat& format);
    void CloseDevice();
    void ReportOpened() const;
    void ReportClosed() const;
    // Empties the queue and fills it with silence to its starting depth, the device's pulls
    // kept out meanwhile.
    void PrimeQueue();
    static void Pull(void* user, Uint8* stream, int length);
    void Fill(Uint8* stream, int length);

    // Held by every call from the show or the window's thread; never by the pulls.
    std::mutex mutex_;
    bool audioInitialised_ = false;
    SDL_AudioDeviceID device_ = 0;
    AudioFormat format_;
    AudioSource* source_ = nullptr;
    bool running_ = false;
    bool paused_ = false;
    std::int64_t retrace_ = 0;  // the show thread's alone
    int slowdown_ = 1;          // the show thread's alone
    RetraceRender render_;
    PlayoutQueue queue_;
    bool played_ = false;                // started since it opened
    bool skipped_ = false;               // sound skipped since the last heard
    std::vector<std::int16_t> scratch_;  // the device thread's alone
    std::atomic<bool> silenced_{false};
    std::ostream* report_ = nullptr;
    Listener listener_;
};

}  // namespace zavro
