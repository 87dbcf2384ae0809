#pragma once

// The page's sound device. The kit's mix is rendered on the show's thread as the retrace
// clock passes each retrace (as the headless host renders it), so every event lands on its
// retrace's sample, and the samples go to an AudioWorklet that plays them with a small,
// steady delay.

#include <cstdint>

#include "host/present/RetraceRender.h"
#include "port/AudioOutput.h"

namespace zavro {

class BrowserAudioOutput final : public AudioOutput {
public:
    BrowserAudioOutput() = default;
    ~BrowserAudioOutput() override;
    BrowserAudioOutput(const BrowserAudioOutput&) = delete;
    BrowserAudioOutput& operator=(const BrowserAudioOutput&) = delete;

    // The retrace clock has reached the start of `retrace`.
    void AdvanceTo(std::int64_t retrace);
    // The sound of the retraces before `retrace` is skipped, not heard: a replay's way to a
    // moment of the show.
    void HearFrom(std::int64_t retrace) { heardFrom_ = retrace; }
    // Slow motion for the sound heard from now on: each retrace lasts `slowdown` times as
    // long, the music at its own pitch.
    void SetSlowdown(int slowdown) { slowdown_ = slowdown; }

    bool Probe(const AudioFormat& format) override;
    bool Open(const AudioFormat& format, AudioSource& source) override;
    void Start() override;
    void Stop() override;
    void Close() override;

private:
    AudioFormat format_;
    AudioSource* source_ = nullptr;
    std::int64_t retrace_ = 0;
    std::int64_t heardFrom_ = 0;
    int slowdown_ = 1;
    RetraceRender render_;
    bool open_ = false;
};

}  // namespace zavro
