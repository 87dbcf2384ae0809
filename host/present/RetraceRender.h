#pragma once

// Sound rendered as the show's retraces pass: when time reaches the start of a retrace, the
// frames due by then are rendered, so what a volume change or a stop did in one retrace takes
// effect at the first frame of the next, whatever the device's buffers. Both sound devices,
// the headless one and the window's, render this way and so give the same samples.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "port/AudioOutput.h"

namespace zavro {

class RetraceRender {
public:
    // Takes the frames rendered: `firstFrame` counts frames at the format's rate from retrace 0.
    using Sink = std::function<void(std::int64_t firstFrame, std::span<const std::int16_t> samples)>;

    // The frames at `rate` that play from retrace 0 to the start of `retrace`, 70 retraces a
    // second; counted from retrace 0 every time, so rounding never adds up to drift.
    static std::int64_t FramesDueBy(std::int64_t retrace, int rate);

    // The most frames rendered at once; a retrace's worth is far fewer.
    static constexpr std::int64_t kMostFramesPerBlock = 8192;

    // Renders from `source` from the start of `retrace` on.
    void Begin(const AudioFormat& format, AudioSource& source, std::int64_t retrace);
    void End() { source_ = nullptr; }
    bool Running() const { return source_ != nullptr; }

    // Time has reached the start of `retrace`: renders the frames due by then block by block
    // into `sink`, or, without a sink, lets them pass unrendered (the source skips them).
    void RenderTo(std::int64_t retrace, const Sink& sink);

    // Slow motion: from the last retrace rendered to on, each retrace lasts `slowdown` times
    // as long (1, 2, 4 or 8) and the source plays at 1 / `slowdown` of its tempo. The frames
    // due are counted from that retrace, so the stretch is exact however long it lasts; at 1
    // from the start they are counted from retrace 0 as ever.
    void SetSlowdown(int slowdown);
    int Slowdown() const { return slowdown_; }

private:
    std::int64_t DueBy(std::int64_t retrace) const;

    AudioFormat format_;
    AudioSource* source_ = nullptr;
    std::int64_t renderedFrames_ = 0;
    std::int64_t lastRetrace_ = 0;
    // Where the frames due are counted from: a retrace and the frames due by it.
    std::int64_t anchorRetrace_ = 0;
    std::int64_t anchorFrames_ = 0;
    int slowdown_ = 1;
    std::vector<std::int16_t> buffer_;
};

}  // namespace zavro
