#pragma once

// The raw form of a frame that recordings and checks compare: the magic "ZVD1", then one
// byte each for the screen, the cursor row, the cursor column and the text colour, video
// memory, the DAC and the text cells.

#include <cstdint>
#include <string>

#include "port/Frame.h"

namespace zavro {

// The file appears under `path` only once complete (see OutputFile); throws
// std::runtime_error with the reason on failure.
void WriteFrameDump(const std::string& path, const Frame& frame);

// FNV-1a 64 of a frame's dump bytes after the magic.
std::uint64_t HashFrame(const Frame& frame);

// The same hash, faster over a run of frames: the part up to the end of video memory is
// hashed again only when the caller says video memory may have changed.
class FrameHasher {
public:
    std::uint64_t Hash(const Frame& frame, std::uint64_t videoMemoryVersion);

private:
    bool valid_ = false;
    std::uint64_t version_ = 0;
    std::uint32_t header_ = 0;
    std::uint64_t prefixState_ = 0;
};

// Sixteen lower-case hex digits.
std::string HashText(std::uint64_t hash);

}  // namespace zavro
