#include "host/present/RetraceRender.h"

#include <algorithm>

#include "port/Host.h"

namespace zavro {

std::int64_t RetraceRender::FramesDueBy(std::int64_t retrace, int rate) { return retrace * rate / kRetracesPerSecond; }

void RetraceRender::Begin(const AudioFormat& format, AudioSource& source, std::int64_t retrace) {
    format_ = format;
    source_ = &source;
    renderedFrames_ = FramesDueBy(retrace, format.rate);
}

void RetraceRender::RenderTo(std::int64_t retrace, const Sink& sink) {
    if (source_ == nullptr) return;
    const std::int64_t due = FramesDueBy(retrace, format_.rate);
    if (due <= renderedFrames_) return;
    // Sound that nobody hears is not worth mixing: time moves on all the same.
    if (!sink) {
        source_->Skip(due - renderedFrames_);
        renderedFrames_ = due;
        return;
    }
    // A long step of time is rendered block by block, so the buffer stays the size of one.
    while (renderedFrames_ < due) {
        const std::int64_t frames = std::min(due - renderedFrames_, kMostFramesPerBlock);
        buffer_.assign(static_cast<std::size_t>(frames * format_.channels), 0);
        source_->Render(buffer_);
        sink(renderedFrames_, buffer_);
        renderedFrames_ += frames;
    }
}

}  // namespace zavro
