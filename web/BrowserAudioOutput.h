#pragma once

// The page's sound device. The kit's mix is rendered on the show's thread as the retrace
// clock passes each retrace (as the headless host renders it), so every event lands on its
// retrace's sample, and the samples go to an AudioWorklet that plays them with a small,
// steady delay.

#include <cstdint>

#include "host/headless/VirtualAudioSink.h"
#include "port/AudioOutput.h"

namespace zavro {

class BrowserAudioOutput final : public AudioOutput {
public:
    BrowserAudioOutput();
    ~BrowserAudioOutput() override;
    BrowserAudioOutput(const BrowserAudioOutput&) = delete;
    BrowserAudioOutput& operator=(const BrowserAudioOutput&) = delete;

    // The retrace clock has reached the start of `retrace`.
    void AdvanceTo(std::int64_t retrace) { sink_.AdvanceTo(retrace); }

    bool Probe(const AudioFormat& format) override;
    bool Open(const AudioFormat& format, AudioSource& source) override;
    void Start() override;
    void Stop() override;
    void Close() override;

private:
    VirtualAudioSink sink_;
    bool open_ = false;
};

}  // namespace zavro
