#pragma once

// The sound track of a video: the run's 16-bit samples, at the rate and channel count the
// show chose, encoded frame by frame; what nobody rendered is silence, so the track stays
// aligned to the retraces sample for sample.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "host/export/FfmpegSupport.h"
#include "port/AudioOutput.h"

namespace zavro {

class SoundEncoder {
public:
    // Receives each packet as the encoder finishes it, timed in samples.
    using PacketSink = std::function<void(AVPacket& packet)>;

    // `codec` encodes at `format`'s rate and channels; `globalHeader` for containers that
    // keep the codec's set-up in their header.
    SoundEncoder(const AVCodec& codec, const AudioFormat& format, bool globalHeader, PacketSink sink);

    const AVCodecContext& Context() const { return *context_; }
    const AudioFormat& Format() const { return format_; }
    // Samples per channel taken so far, silence included.
    std::int64_t Frames() const { return frames_; }

    // `samples` are interleaved frames starting at frame `firstFrame` of the run; a gap before
    // them is silence, and what overlaps frames already taken (given up as silence) is left out.
    void Add(std::int64_t firstFrame, std::span<const std::int16_t> samples);
    // Silence up to `frames` in all, when fewer were taken: the track keeps up with the
    // pictures while the run renders no sound.
    void AddSilenceTo(std::int64_t frames);
    // Adds silence up to `frames` in all, encodes what is left and drains the encoder.
    void Finish(std::int64_t frames);

private:
    void AddSilence(std::int64_t frames);
    void EncodeWhole();
    void Encode(std::size_t frames);
    void Drain();

    AudioFormat format_;
    ffmpeg::CodecContext context_;
    ffmpeg::FramePtr frame_;
    ffmpeg::PacketPtr packet_;
    PacketSink sink_;
    std::size_t frameSize_ = 0;          // samples per channel in one encoded frame
    std::vector<std::int16_t> pending_;  // interleaved, fewer than a frame's worth between calls
    std::int64_t frames_ = 0;
    std::int64_t encoded_ = 0;
};

}  // namespace zavro
