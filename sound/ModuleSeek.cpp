// Where a seek lands in the music, the same over either build of the library.

#include <algorithm>
#include <cmath>

#include "sound/ModuleDecoder.h"

namespace zavro {
namespace {

// A pattern's start, where a seek lands, is taken at least this far before the frame asked
// for when the module allows, so the mix that follows it is in step with an unbroken play's:
// notes started in the pattern before are sounding, and the ramps and filters behind have
// settled.
constexpr double kLeastLeadSeconds = 0.25;
// A pattern this long is mixed only from the row at or before the frame: a seek must stay
// quick, even if an odd module's notes then start a little late.
constexpr double kMostLeadSeconds = 12.0;
// Shorter than any row at a tempo a tracker allows.
constexpr double kRowStepSeconds = 1 / 64.0;

}  // namespace

std::int64_t ModuleDecoder::SeekNear(std::int64_t frame) {
    const double rate = settings_.rate;
    double seconds = static_cast<double>(frame) / rate;
    if (facts_.lengthSeconds > 0 && seconds >= facts_.lengthSeconds) seconds = std::fmod(seconds, facts_.lengthSeconds);
    // The row at or after the frame is in the frame's pattern, or in the one after when the
    // frame lies in the last row before it.
    SeekToSeconds(seconds);
    std::int32_t order = Order();
    double start = SeekToPatternStart(order);
    while (order > 0 && (start > seconds || seconds - start < kLeastLeadSeconds)) {
        start = SeekToPatternStart(--order);
    }
    if (seconds - start > kMostLeadSeconds) {
        // Back from the row after the frame, a short step at a time, to the row at or before it.
        double back = 0;
        do {
            start = SeekToSeconds(std::max(seconds - back, 0.0));
            back += kRowStepSeconds;
        } while (start > seconds);
    }
    return std::max<std::int64_t>(std::llround((seconds - start) * rate), 0);
}

}  // namespace zavro
