#pragma once

// The title picture this build ships, known by its contents: its size and FNV-1a 64 hash,
// computed from its recipe when the data files are made.

#include <cstdint>

namespace zavro {

struct ShippedTitlePicture {
    std::uint64_t size;
    std::uint64_t hash;
};

extern const ShippedTitlePicture kShippedTitlePicture;

}  // namespace zavro
