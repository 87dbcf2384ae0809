#pragma once

// Numbers in the kit's records are stored low byte first, in fields of 1 to 4 bytes.

#include <cstdint>
#include <span>

namespace zavro {

inline void StoreLittleEndian(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline std::uint32_t LoadLittleEndian(std::span<const std::uint8_t> bytes, std::size_t offset, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes[offset + static_cast<std::size_t>(i)];
    return value;
}

}  // namespace zavro
