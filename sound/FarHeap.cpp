/*
 * Models the far heap as one size kept in the shared sound state.
 */
#include "sound/FarHeap.h"

#include <algorithm>

#include "sound/SoundState.h"

namespace zavro {

std::int32_t FarHeapLargestFreeBlock() { return TheSound().farHeapSize; }

std::int32_t ResizeFarHeap(std::int32_t change) {
    std::int32_t& size = TheSound().farHeapSize;
    // Summed in 64 bits so a large change cannot overflow before the clamp.
    const std::int64_t wanted = std::int64_t{size} + change;
    size = static_cast<std::int32_t>(std::clamp<std::int64_t>(wanted, 0, kFarHeapAtStart));
    return size;
}

}  // namespace zavro
