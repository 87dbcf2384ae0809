#pragma once

// The raw form of a frame that recordings and checks compare: the magic "ZVD1", then one
// byte each for the screen, the cursor row, the cursor column and the text colour, video
// memory, the DAC and the text cells.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/headless/OutputFile.h"
#include "port/Frame.h"

namespace zavro {

// The file appears under `path` only once complete (see OutputFile); throws
// std::runtime_error with the reason on failure.
void WriteFrameDump(const std::string& path, const Frame& frame);
// The same into `file`, completed but not put in place: its caller commits it.
void WriteFrameDump(OutputFile& file, const Frame& frame);

// FNV-1a 64 of a frame's dump bytes after the magic.
std::uint64_t HashFrame(const Frame& frame);

// The same hash, faster over a run of frames. Video memory is hashed in blocks, keeping the
// state at each block's start, so a frame is hashed again only from the first block that
// differs from the frame before; a frame equal to the one before costs a comparison of its
// palette and text cells. The caller's video-memory version (any number that changes when
// video memory may have) spares even the comparison of video memory.
class FrameHasher {
public:
    std::uint64_t Hash(const Frame& frame, std::uint64_t videoMemoryVersion);

private:
    static constexpr std::size_t kBlockSize = 256;
    static constexpr std::size_t kBlocks = kVideoMemorySize / kBlockSize;

    std::size_t FirstChangedBlock(const Frame& frame) const;
    void HashVideoMemoryFrom(std::size_t firstBlock, const Frame& frame);

    bool valid_ = false;
    std::uint64_t version_ = 0;
    std::uint32_t header_ = 0;
    std::uint64_t hash_ = 0;
    // The state before each block of video memory, and after the last one.
    std::array<std::uint64_t, kBlocks + 1> blockStates_{};
    // What the last hash was of.
    std::array<std::uint8_t, kVideoMemorySize> videoMemory_{};
    std::array<std::uint8_t, kDacSize> dac_{};
    std::array<std::uint8_t, kTextMemorySize> textCells_{};
};

// Sixteen lower-case hex digits.
std::string HashText(std::uint64_t hash);

}  // namespace zavro
