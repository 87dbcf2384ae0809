/*
 * Checks an encoder's parameter sets to decide whether all-skipped repeat pictures can be made,
 * and then keeps frame_num consistent between the encoder's pictures and the repeats. For reads
 * the sequence and picture parameter sets from the header and refuses any stream that does not fit
 * what the repeat slice assumes. Renumber rewrites the frame_num of each slice of an encoder
 * picture, and Repeat writes a new P slice. Both take NextFrameNum and may advance
 * lastReferenceFrameNum_, so every picture must pass through one of them in stream order.
 */
#include "host/export/H264Repeats.h"

#include <algorithm>

#include "host/export/H264Bits.h"

namespace zavro {
namespace {

using h264::BitReader;
using h264::BitWriter;

// Profiles whose sequence parameters hold the chroma format, bit depths and scaling lists.
constexpr std::uint32_t kProfilesWithChromaFormat[] = {100, 110, 122, 244, 44, 83, 86, 118, 128, 138, 139, 134, 135};

// nal_ref_idc: a picture later pictures may refer to.
constexpr std::uint8_t kReferenceSlice = 0x40 | h264::kSlice;
// Both nal_ref_idc bits set, on a picture parameter set unit.
constexpr std::uint8_t kParameterSetUnit = 0x60 | h264::kPictureParameters;
constexpr std::uint32_t kPSlices = 5;  // every slice of the picture is a P slice
constexpr std::uint32_t kNoDeblocking = 1;

// Only the sequence fields the repeats depend on; reading stops at the first field that already
// rules the stream out, leaving the rest at their defaults.
struct SequenceFields {
    std::uint32_t id = 0;
    bool separateColourPlanes = false;
    bool scalingLists = false;
    std::uint32_t frameNumBits = 0;
    std::uint32_t pictureOrderType = 0;
    std::uint32_t referenceFrames = 0;
    std::uint32_t macroblocks = 0;
    bool framesOnly = false;
};

SequenceFields ReadSequence(std::span<const std::uint8_t> payload) {
    const std::vector<std::uint8_t> fields = h264::Unescape(payload);
    BitReader bits(fields);
    SequenceFields sequence;
    const std::uint32_t profile = bits.Bits(8);
    bits.Bits(16);  // constraints and level
    sequence.id = bits.Ue();
    if (std::ranges::find(kProfilesWithChromaFormat, profile) != std::end(kProfilesWithChromaFormat)) {
        // Only chroma_format_idc 3, 4:4:4, carries the separate-colour-planes flag.
        if (bits.Ue() == 3) sequence.separateColourPlanes = bits.Flag();
        bits.Ue();    // luma bit depth
        bits.Ue();    // chroma bit depth
        bits.Flag();  // lossless bypass
        sequence.scalingLists = bits.Flag();
        // Going on would mean parsing the scaling lists; For refuses such a stream anyway.
        if (sequence.scalingLists) return sequence;
    }
    sequence.frameNumBits = bits.Ue() + 4;
    sequence.pictureOrderType = bits.Ue();
    // Other picture order types are refused by For, and their extra fields would come before the
    // reference count, so reading stops.
    if (sequence.pictureOrderType != 2) return sequence;
    sequence.referenceFrames = bits.Ue();
    bits.Flag();  // gaps in frame numbers
    const std::uint32_t width = bits.Ue() + 1;
    const std::uint32_t height = bits.Ue() + 1;
    sequence.framesOnly = bits.Flag();
    // Width and height are in macroblocks, and frames only means no field pairs, so the product is
    // every macroblock a repeat skips: 1280 by 720 gives 80 by 45, which is 3600.
    sequence.macroblocks = width * height;
    return sequence;
}

// The payload ends after the redundant-pictures flag, so none of the optional high-profile fields
// are present.
std::vector<std::uint8_t> RepeatParameterSet(std::uint32_t id, std::uint32_t sequenceId) {
    BitWriter bits;
    bits.Ue(id);
    bits.Ue(sequenceId);
    bits.Flag(false);  // CAVLC
    bits.Flag(false);  // no field order
    bits.Ue(0);        // one slice group
    bits.Ue(0);        // one reference picture back
    bits.Ue(0);        // and forward
    bits.Flag(false);  // no weighted prediction
    bits.Bits(0, 2);   // nor for B slices
    bits.Se(0);        // quantiser
    bits.Se(0);        // SP quantiser
    bits.Se(0);        // chroma quantiser offset
    // A repeat slice must therefore carry its own deblocking choice, which Repeat sets to off.
    bits.Flag(true);   // slices say whether to deblock
    bits.Flag(false);  // no constrained intra prediction
    bits.Flag(false);  // no redundant pictures
    bits.Close();
    std::vector<std::uint8_t> unit{kParameterSetUnit};
    const std::vector<std::uint8_t> payload = h264::Escape(bits.Bytes());
    unit.insert(unit.end(), payload.begin(), payload.end());
    return unit;
}

}  // namespace

std::optional<H264Repeats> H264Repeats::For(std::span<const std::uint8_t> header) {
    std::optional<SequenceFields> sequence;
    std::optional<std::uint32_t> pictureId;
    std::uint32_t pictureSequenceId = 0;
    for (std::span<const std::uint8_t> unit : h264::SplitNalUnits(header)) {
        // The first byte is the NAL header; the fields start after it.
        const std::span<const std::uint8_t> payload = unit.subspan(1);
        if (h264::TypeOf(unit) == h264::kSequenceParameters) {
            // A second set of either kind refuses the stream.
            if (sequence) return std::nullopt;
            sequence = ReadSequence(payload);
        } else if (h264::TypeOf(unit) == h264::kPictureParameters) {
            if (pictureId) return std::nullopt;
            const std::vector<std::uint8_t> fields = h264::Unescape(payload);
            BitReader bits(fields);
            pictureId = bits.Ue();
            pictureSequenceId = bits.Ue();
        }
    }
    // Each condition matches something Repeat's slice takes for granted: one reference frame,
    // picture order type 2 so no picture order count is written, frames only so no field flag, and
    // frame_num at most 16 bits.
    if (!sequence || !pictureId || pictureSequenceId != sequence->id || sequence->separateColourPlanes ||
        sequence->scalingLists || sequence->pictureOrderType != 2 || sequence->referenceFrames != 1 ||
        !sequence->framesOnly || sequence->frameNumBits > 16) {
        return std::nullopt;
    }
    return H264Repeats({sequence->id, static_cast<int>(sequence->frameNumBits), sequence->macroblocks}, *pictureId);
}

H264Repeats::H264Repeats(const Sequence& sequence, std::uint32_t encoderPictureId)
    : sequence_(sequence),
      pictureId_(encoderPictureId == 0 ? 1 : 0),
      parameterSet_(RepeatParameterSet(pictureId_, sequence.id)) {}

std::uint32_t H264Repeats::NextFrameNum() const {
    // frame_num wraps at 2^frameNumBits: with 4 bits, 0 follows 15.
    return (lastReferenceFrameNum_ + 1) & ((std::uint32_t{1} << sequence_.frameNumBits) - 1);
}

std::vector<std::uint8_t> H264Repeats::Renumber(std::span<const std::uint8_t> picture) {
    const std::uint32_t frameNum = NextFrameNum();
    std::vector<std::uint8_t> renumbered;
    renumbered.reserve(picture.size() + 16);
    bool reference = false;
    bool instantRefresh = false;
    for (std::span<const std::uint8_t> unit : h264::SplitNalUnits(picture)) {
        // Parameter sets, IDR slices and any other non-slice units pass through unchanged, so an
        // IDR slice keeps its own frame_num.
        if (h264::TypeOf(unit) != h264::kSlice) {
            instantRefresh = instantRefresh || h264::TypeOf(unit) == h264::kIdrSlice;
            h264::AppendNalUnit(renumbered, unit);
            continue;
        }
        reference = reference || h264::IsReference(unit);
        std::vector<std::uint8_t> fields = h264::Unescape(unit.subspan(1));
        BitReader bits(fields);
        bits.Ue();  // first macroblock
        bits.Ue();  // slice type
        bits.Ue();  // picture parameter set
        // frame_num follows these three Exp-Golomb fields directly, since separate colour planes
        // were refused; overwriting it keeps its width, so the rest of the slice is untouched.
        h264::OverwriteBits(fields, bits.Position(), sequence_.frameNumBits, frameNum);
        std::vector<std::uint8_t> slice{unit[0]};
        const std::vector<std::uint8_t> payload = h264::Escape(fields);
        slice.insert(slice.end(), payload.begin(), payload.end());
        h264::AppendNalUnit(renumbered, slice);
    }
    // An IDR restarts the numbering, so the next picture gets 1; a non-reference picture takes the
    // next number without advancing it, so the next reference picture shares that number.
    if (instantRefresh) {
        lastReferenceFrameNum_ = 0;
    } else if (reference) {
        lastReferenceFrameNum_ = frameNum;
    }
    return renumbered;
}

std::vector<std::uint8_t> H264Repeats::Repeat() {
    const std::uint32_t frameNum = NextFrameNum();
    BitWriter bits;
    bits.Ue(0);  // first macroblock
    bits.Ue(kPSlices);
    bits.Ue(pictureId_);
    bits.Bits(frameNum, sequence_.frameNumBits);
    bits.Flag(true);   // the number of references is given here:
    bits.Ue(0);        // one
    bits.Flag(false);  // the reference list as it stands: the picture before
    bits.Flag(false);  // references kept by sliding window
    bits.Se(0);        // quantiser as the parameters say
    bits.Ue(kNoDeblocking);
    // mb_skip_run over all macroblocks, so the slice holds no macroblock data at all.
    bits.Ue(sequence_.macroblocks);  // every macroblock skipped
    bits.Close();
    std::vector<std::uint8_t> slice{kReferenceSlice};
    const std::vector<std::uint8_t> payload = h264::Escape(bits.Bytes());
    slice.insert(slice.end(), payload.begin(), payload.end());
    std::vector<std::uint8_t> picture;
    h264::AppendNalUnit(picture, slice);
    // A repeat is a reference picture, so the next picture's number follows it.
    lastReferenceFrameNum_ = frameNum;
    return picture;
}

}  // namespace zavro
