/*
 * Sorts a seek into starting again, staying, or carrying on toward a moved target.
 */
#include "host/director/Replay.h"

namespace zavro {

SeekWay Replay::SeekTo(std::int64_t target) {
    if (target < retrace_) return SeekWay::StartAgain;
    if (target == retrace_ && !Unseen()) return SeekWay::Stay;
    target_ = target;
    return SeekWay::CarryOn;
}

}  // namespace zavro
