/*
 * Writes frame dumps through OutputFile and computes the FNV-1a 64 hash of the same bytes that
 * follow the magic. HeaderBytes and HashSuffix are shared by the dump, HashFrame and FrameHasher,
 * so the header, video memory, DAC and text cells go into all three in the same order and the two
 * hashes agree. FrameHasher::Hash keeps a hash state at the start of each video-memory block and a
 * copy of the last frame. It restarts at block 0 when the header changes and otherwise resumes
 * from the first block that differs.
 */
#include "host/headless/FrameDump.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <span>

#include "host/headless/Fnv.h"
#include "host/headless/OutputFile.h"

namespace zavro {
namespace {

std::array<std::uint8_t, 4> HeaderBytes(const Frame& frame) {
    return {static_cast<std::uint8_t>(frame.screen), frame.cursorRow, frame.cursorColumn, frame.textColor};
}

// Folds in the DAC and then the text cells, the two parts that follow video memory in the dump.
std::uint64_t HashSuffix(std::uint64_t state, const Frame& frame) {
    return Fnv1a(Fnv1a(state, frame.dac), frame.textCells);
}

}  // namespace

void WriteFrameDump(const std::string& path, const Frame& frame) {
    OutputFile file(path);
    WriteFrameDump(file, frame);
    file.Commit();
}

// Only flushes and closes through Complete; the rename into place is left to the caller's Commit.
void WriteFrameDump(OutputFile& file, const Frame& frame) {
    std::ostream& out = file.Stream();
    const auto header = HeaderBytes(frame);
    out.write("ZVD1", 4);
    out.write(reinterpret_cast<const char*>(header.data()), header.size());
    out.write(reinterpret_cast<const char*>(frame.videoMemory.data()), frame.videoMemory.size());
    out.write(reinterpret_cast<const char*>(frame.dac.data()), frame.dac.size());
    out.write(reinterpret_cast<const char*>(frame.textCells.data()), frame.textCells.size());
    file.Complete();
}

std::uint64_t HashFrame(const Frame& frame) {
    return HashSuffix(Fnv1a(Fnv1a(kFnvOffset, HeaderBytes(frame)), frame.videoMemory), frame);
}

// Returns kBlocks when all of video memory matches the stored copy. Example: with the first
// difference at byte 5000, the group loop stops at 4096, the block loop then passes 4096, 4352 and
// 4608, and stops at 4864, giving block 19.
std::size_t FrameHasher::FirstChangedBlock(const Frame& frame) const {
    // Whole groups of blocks first: one comparison settles most of video memory at a time.
    constexpr std::size_t kGroupSize = 16 * kBlockSize;
    std::size_t offset = 0;
    while (offset < kVideoMemorySize &&
           std::memcmp(&frame.videoMemory[offset], &videoMemory_[offset], kGroupSize) == 0) {
        offset += kGroupSize;
    }
    while (offset < kVideoMemorySize &&
           std::memcmp(&frame.videoMemory[offset], &videoMemory_[offset], kBlockSize) == 0) {
        offset += kBlockSize;
    }
    return offset / kBlockSize;
}

// Each block's state is chained from the one before it, so blocks before firstBlock keep their
// saved states. Copying the changed tail into videoMemory_ makes the next comparison run against
// this frame.
void FrameHasher::HashVideoMemoryFrom(std::size_t firstBlock, const Frame& frame) {
    const std::span<const std::uint8_t> videoMemory(frame.videoMemory);
    for (std::size_t block = firstBlock; block < kBlocks; ++block) {
        blockStates_[block + 1] = Fnv1a(blockStates_[block], videoMemory.subspan(block * kBlockSize, kBlockSize));
    }
    std::memcpy(&videoMemory_[firstBlock * kBlockSize], &frame.videoMemory[firstBlock * kBlockSize],
                (kBlocks - firstBlock) * kBlockSize);
}

std::uint64_t FrameHasher::Hash(const Frame& frame, std::uint64_t videoMemoryVersion) {
    const auto header = HeaderBytes(frame);
    std::uint32_t packedHeader = 0;
    // Packs the four header bytes into one integer so they are compared in one step.
    std::memcpy(&packedHeader, header.data(), header.size());
    // The header comes before video memory in the dump, so a new one starts the hash over.
    std::size_t firstBlock = kBlocks;
    // When the version is unchanged and the header matches, firstBlock stays kBlocks and video
    // memory is taken as unchanged without any comparison.
    if (!valid_ || packedHeader != header_) {
        blockStates_[0] = Fnv1a(kFnvOffset, header);
        firstBlock = 0;
    } else if (videoMemoryVersion != version_) {
        firstBlock = FirstChangedBlock(frame);
    }
    if (firstBlock < kBlocks) {
        HashVideoMemoryFrom(firstBlock, frame);
    } else if (frame.dac == dac_ && frame.textCells == textCells_) {
        version_ = videoMemoryVersion;
        return hash_;
    }
    valid_ = true;
    version_ = videoMemoryVersion;
    header_ = packedHeader;
    dac_ = frame.dac;
    textCells_ = frame.textCells;
    // Finishes from the state after the last block, the same point HashFrame reaches after video
    // memory.
    hash_ = HashSuffix(blockStates_[kBlocks], frame);
    return hash_;
}

std::string HashText(std::uint64_t hash) {
    // Sixteen hex digits plus the terminating null.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace zavro
