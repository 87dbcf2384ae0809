#pragma once

// Pictures that show the one before again, written without the encoder. x264 spends nearly as
// long on a repeated picture as on a new one, searching every macroblock for motion it will
// not find, and most of the show's retraces repeat the picture before them. A repeat is a P
// slice whose macroblocks are all skipped: a few bytes that a decoder turns into an exact copy
// of the picture before.
//
// Such pictures need a place in the stream: each reference picture carries the number of the
// one before it plus one, so the encoder's own pictures are renumbered to follow the repeats.
// The slices are written with CAVLC, the simplest entropy coding, under picture parameters of
// their own; the encoder's pictures keep theirs. This works for a stream whose pictures refer
// to one picture only, decoded in the order they are shown (picture order count type 2),
// without interlacing: what the video writer asks x264 for.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zavro {

class H264Repeats {
public:
    // Repeats for the stream whose parameter sets (Annex B, as an encoder's global header holds
    // them) are `header`, or nothing when its pictures are of another kind.
    static std::optional<H264Repeats> For(std::span<const std::uint8_t> header);

    // The repeats' picture parameter set, a NAL unit to go into the stream's header.
    const std::vector<std::uint8_t>& ParameterSet() const { return parameterSet_; }

    // One of the encoder's pictures (Annex B), numbered to follow the pictures before it.
    std::vector<std::uint8_t> Renumber(std::span<const std::uint8_t> picture);

    // A picture (Annex B) that shows the one before it again.
    std::vector<std::uint8_t> Repeat();

private:
    struct Sequence {
        std::uint32_t id = 0;
        int frameNumBits = 0;
        std::uint32_t macroblocks = 0;
    };
    H264Repeats(const Sequence& sequence, std::uint32_t encoderPictureId);

    std::uint32_t NextFrameNum() const;

    Sequence sequence_;
    std::uint32_t pictureId_ = 0;
    std::vector<std::uint8_t> parameterSet_;
    std::uint32_t lastReferenceFrameNum_ = 0;
};

}  // namespace zavro
