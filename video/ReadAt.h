#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace zavro {

// Reads bytes at `offset` of an open file until `into` is full or the file ends, so fewer
// than asked means the end was reached; nothing when the system refuses the read.
std::optional<std::size_t> ReadAt(int descriptor, std::int64_t offset, std::span<std::uint8_t> into);

}  // namespace zavro
