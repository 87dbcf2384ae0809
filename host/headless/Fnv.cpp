#include "host/headless/Fnv.h"

#include <array>
#include <cstring>

namespace zavro {
namespace {

constexpr int kPowerBits = 64;

// kFnvPrime to the power 2^i, wrapping as the hash does.
constexpr std::array<std::uint64_t, kPowerBits> PrimeSquarings() {
    std::array<std::uint64_t, kPowerBits> powers{};
    std::uint64_t power = kFnvPrime;
    for (std::uint64_t& entry : powers) {
        entry = power;
        power *= power;
    }
    return powers;
}

constexpr std::array<std::uint64_t, kPowerBits> kPrimeSquarings = PrimeSquarings();

// The state after `count` zero bytes.
std::uint64_t SkipZeros(std::uint64_t state, std::size_t count) {
    for (int bit = 0; count != 0; ++bit, count >>= 1) {
        if ((count & 1) != 0) state *= kPrimeSquarings[static_cast<std::size_t>(bit)];
    }
    return state;
}

std::uint64_t Word(const std::uint8_t* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

}  // namespace

std::uint64_t Fnv1a(std::uint64_t state, std::span<const std::uint8_t> bytes) {
    const std::uint8_t* byte = bytes.data();
    const std::uint8_t* const end = byte + bytes.size();
    std::size_t zeros = 0;  // the run of zero words not yet applied
    // Eight bytes at a time: an all-zero word only lengthens the run; any other is hashed
    // byte by byte, its own zero bytes included.
    for (; end - byte >= 8; byte += 8) {
        if (Word(byte) == 0) {
            zeros += 8;
            continue;
        }
        state = SkipZeros(state, zeros);
        zeros = 0;
        for (int i = 0; i < 8; ++i) state = (state ^ byte[i]) * kFnvPrime;
    }
    state = SkipZeros(state, zeros);
    for (; byte != end; ++byte) state = (state ^ *byte) * kFnvPrime;
    return state;
}

}  // namespace zavro
