#include "host/VirtualAudioSink.h"

#include <algorithm>

#include "port/Host.h"

namespace zavro {

std::int64_t VirtualAudioSink::FramesDueBy(std::int64_t retrace, int rate) { return retrace * rate / kRetracesPerSecond; }

void VirtualAudioSink::AdvanceTo(std::int64_t retrace) {
    retrace_ = retrace;
    if (!running_) return;
    const std::int64_t due = FramesDueBy(retrace, format_.rate);
    if (due <= renderedFrames_) return;
    // Sound that nobody hears is not worth mixing: time moves on all the same.
    if (!listener_) {
        renderedFrames_ = due;
        return;
    }
    // A long step of time is rendered block by block, so the buffer stays the size of one.
    while (renderedFrames_ < due) {
        const std::int64_t frames = std::min(due - renderedFrames_, kMostFramesPerBlock);
        buffer_.assign(static_cast<std::size_t>(frames * format_.channels), 0);
        source_->Render(buffer_);
        listener_(format_, renderedFrames_, buffer_);
        renderedFrames_ += frames;
    }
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
    if (source_ == nullptr || running_) return;
    running_ = true;
    renderedFrames_ = FramesDueBy(retrace_, format_.rate);
}

void VirtualAudioSink::Stop() { running_ = false; }

void VirtualAudioSink::Close() {
    Stop();
    source_ = nullptr;
}

}  // namespace zavro
