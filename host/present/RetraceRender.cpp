#include "host/present/RetraceRender.h"

#include <algorithm>

#include "port/Host.h"

namespace zavro {

std::int64_t RetraceRender::FramesDueBy(std::int64_t retrace, int rate) { return retrace * rate / kRetracesPerSecond; }

std::int64_t RetraceRender::DueBy(std::int64_t retrace) const {
    return anchorFrames_ + FramesDueBy((retrace - anchorRetrace_) * slowdown_, format_.rate);
}

void RetraceRender::Begin(const AudioFormat& format, AudioSource& source, std::int64_t retrace) {
    format_ = format;
    source_ = &source;
    anchorRetrace_ = 0;
    anchorFrames_ = 0;
    slowdown_ = 1;
    lastRetrace_ = retrace;
    renderedFrames_ = FramesDueBy(retrace, format.rate);
    source.SetTempo(1.0);
}

void RetraceRender::SetSlowdown(int slowdown) {
    if (source_ == nullptr || slowdown == slowdown_) return;
    anchorFrames_ = DueBy(lastRetrace_);
    anchorRetrace_ = lastRetrace_;
    slowdown_ = slowdown;
    source_->SetTempo(1.0 / slowdown);
}

void RetraceRender::RenderTo(std::int64_t retrace, const Sink& sink) {
    if (source_ == nullptr) return;
    lastRetrace_ = std::max(lastRetrace_, retrace);
    const std::int64_t due = DueBy(retrace);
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
