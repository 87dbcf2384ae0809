#pragma once

// The headless host's sound device: no thread and no clock. As virtual time passes a
// retrace, it renders exactly the frames due by then, so a recording is the same every run.
// Without a listener it only keeps time.

#include <cstdint>
#include <functional>
#include <span>

#include "host/present/RetraceRender.h"
#include "port/AudioOutput.h"

namespace zavro {

class VirtualAudioSink final : public AudioOutput {
public:
    // `firstFrame` counts frames at `format.rate` from retrace 0; frames the sink did not
    // render (before a start, after a stop) were silent.
    using Listener =
        std::function<void(const AudioFormat& format, std::int64_t firstFrame, std::span<const std::int16_t> samples)>;

    void SetListener(Listener listener) { listener_ = std::move(listener); }
    // A machine without a sound device: nothing answers a probe or an open.
    void SetDevicePresent(bool present) { devicePresent_ = present; }
    // The sound of the retraces before `retrace` passes unheard: it is not handed to the
    // listener, and either mixed all the same, so what follows is exactly an unbroken run's,
    // or skipped by the source, which is quicker.
    enum class Unheard { Mixed, Skipped };
    void HearFrom(std::int64_t retrace, Unheard unheard) {
        heardFrom_ = retrace;
        unheard_ = unheard;
    }

    // The most frames handed to the listener at once; a retrace's worth is far fewer.
    static constexpr std::int64_t kMostFramesPerBlock = RetraceRender::kMostFramesPerBlock;

    // Virtual time has reached the start of `retrace`.
    void AdvanceTo(std::int64_t retrace);

    bool Probe(const AudioFormat& format) override;
    bool Open(const AudioFormat& format, AudioSource& source) override;
    void Start() override;
    void Stop() override;
    void Close() override;

private:
    bool devicePresent_ = true;
    AudioFormat format_;
    AudioSource* source_ = nullptr;
    std::int64_t retrace_ = 0;
    std::int64_t heardFrom_ = 0;
    Unheard unheard_ = Unheard::Skipped;
    RetraceRender render_;
    Listener listener_;
};

}  // namespace zavro
