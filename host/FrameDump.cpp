/*
 * Writes a frame in the dump format and hashes the same bytes with FNV-1a 64, so a frame's hash
 * matches its dump. The hash is split where video memory ends: a prefix over the header bytes and
 * video memory, then a suffix over the DAC and text cells. FrameHasher keeps that prefix state
 * across frames.
 */
#include "host/FrameDump.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <span>

#include "host/OutputFile.h"

namespace zavro {
namespace {

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

std::uint64_t Fnv(std::uint64_t state, std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t byte : bytes) state = (state ^ byte) * kFnvPrime;
    return state;
}

std::array<std::uint8_t, 4> HeaderBytes(const Frame& frame) {
    // The screen is narrowed to one byte, and this order fixes both the dump layout and the hash
    // input.
    return {static_cast<std::uint8_t>(frame.screen), frame.cursorRow, frame.cursorColumn, frame.textColor};
}

std::uint64_t HashPrefix(const Frame& frame) {
    return Fnv(Fnv(kFnvOffset, HeaderBytes(frame)), frame.videoMemory);
}

std::uint64_t HashSuffix(std::uint64_t state, const Frame& frame) {
    return Fnv(Fnv(state, frame.dac), frame.textCells);
}

}  // namespace

void WriteFrameDump(const std::string& path, const Frame& frame) {
    OutputFile file(path);
    std::ostream& out = file.Stream();
    const auto header = HeaderBytes(frame);
    out.write("ZVD1", 4);
    out.write(reinterpret_cast<const char*>(header.data()), header.size());
    out.write(reinterpret_cast<const char*>(frame.videoMemory.data()), frame.videoMemory.size());
    out.write(reinterpret_cast<const char*>(frame.dac.data()), frame.dac.size());
    out.write(reinterpret_cast<const char*>(frame.textCells.data()), frame.textCells.size());
    file.Commit();
}

std::uint64_t HashFrame(const Frame& frame) { return HashSuffix(HashPrefix(frame), frame); }

std::uint64_t FrameHasher::Hash(const Frame& frame, std::uint64_t videoMemoryVersion) {
    const auto header = HeaderBytes(frame);
    std::uint32_t packedHeader = 0;
    // The four header bytes are packed into one word so the cache check is a single comparison;
    // byte order does not matter because only equality is tested.
    std::memcpy(&packedHeader, header.data(), header.size());
    // The prefix is recomputed only on first use, a new version number or a changed header; a
    // video memory change under an unchanged version reuses the old prefix state.
    if (!valid_ || videoMemoryVersion != version_ || packedHeader != header_) {
        prefixState_ = HashPrefix(frame);
        version_ = videoMemoryVersion;
        header_ = packedHeader;
        valid_ = true;
    }
    return HashSuffix(prefixState_, frame);
}

std::string HashText(std::uint64_t hash) {
    char text[17];
    // Seventeen bytes hold the sixteen hex digits and the terminating zero.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace zavro
