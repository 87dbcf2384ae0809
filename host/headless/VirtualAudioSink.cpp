/*
 * Turns virtual retraces into rendered sound: AdvanceTo keeps the time and has the RetraceRender
 * render up to it, and Open, Start, Stop and Close set whether a render runs. Before heardFrom_
 * the render gets an empty callback, so the sound is mixed and dropped, or none at all, so it is
 * skipped.
 */
#include "host/headless/VirtualAudioSink.h"

namespace zavro {

void VirtualAudioSink::AdvanceTo(std::int64_t retrace) {
    retrace_ = retrace;
    // Reaching the start of `retrace` completes the sound of the one before it.
    const bool heard = retrace > heardFrom_;
    // With heardFrom_ at 10, AdvanceTo(10) ends retrace 9 and stays unheard, while AdvanceTo(11)
    // ends retrace 10 and is heard.
    if (!listener_ || (!heard && unheard_ == Unheard::Skipped)) {
        render_.RenderTo(retrace, nullptr);
        return;
    }
    if (!heard) {
        render_.RenderTo(retrace, [](std::int64_t, std::span<const std::int16_t>) {});
        return;
    }
    render_.RenderTo(retrace, [this](std::int64_t firstFrame, std::span<const std::int16_t> samples) {
        listener_(format_, firstFrame, samples);
    });
}

bool VirtualAudioSink::Probe(const AudioFormat&) { return devicePresent_; }

bool VirtualAudioSink::Open(const AudioFormat& format, AudioSource& source) {
    Close();
    if (!devicePresent_) return false;
    format_ = format;
    source_ = &source;
    return true;
}

void VirtualAudioSink::Start() {
    if (source_ == nullptr || render_.Running()) return;
    // Begins at the last retrace reached, which AdvanceTo keeps even while nothing renders.
    render_.Begin(format_, *source_, retrace_);
}

void VirtualAudioSink::Stop() { render_.End(); }

void VirtualAudioSink::Close() {
    Stop();
    source_ = nullptr;
}

}  // namespace zavro
