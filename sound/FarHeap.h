#pragma once

// The program's far heap, modelled as far as the music start-up needs it. On DOS the
// program's heap held most of conventional memory, and the music start-up gave back all
// but 80,000 bytes of it so the sound kit could ask the system for memory for the driver
// and the module. On this host memory is no scarce arena and the kit takes what it needs
// from the ordinary allocator, so the model only keeps the heap's size: the show makes no
// far allocations, so its largest free block is the whole heap.

#include <cstdint>

namespace zavro {

// The conventional memory a DOS program had for its far heap at start, in bytes.
inline constexpr std::int32_t kFarHeapAtStart = 440000;

std::int32_t FarHeapLargestFreeBlock();

// Grows the heap by `change` bytes, or gives memory back to the system when it is
// negative; the heap never shrinks below nothing nor grows past the memory there is.
// Returns the new size.
std::int32_t ResizeFarHeap(std::int32_t change);

}  // namespace zavro
