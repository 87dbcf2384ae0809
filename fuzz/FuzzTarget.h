#pragma once

// What every fuzz target of ours defines: libFuzzer calls it with each input it makes up.

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
