#include "sound/FarHeap.h"

#include <algorithm>

namespace zavro {
namespace {
std::int32_t farHeapSize = kFarHeapAtStart;
}

std::int32_t FarHeapLargestFreeBlock() { return farHeapSize; }

std::int32_t ResizeFarHeap(std::int32_t change) {
    const std::int64_t wanted = std::int64_t{farHeapSize} + change;
    farHeapSize = static_cast<std::int32_t>(std::clamp<std::int64_t>(wanted, 0, kFarHeapAtStart));
    return farHeapSize;
}

void ResetFarHeap() { farHeapSize = kFarHeapAtStart; }

}  // namespace zavro
