// The shortcut for runs of zero bytes must give FNV-1a exactly: zero runs of every length,
// at every place in an eight-byte word, and longer than any frame.

#include <cstdint>
#include <string>
#include <vector>

#include "host/headless/Fnv.h"
#include "tests/TestSupport.h"

namespace zavro {
namespace {

std::uint64_t PlainFnv1a(std::uint64_t state, const std::vector<std::uint8_t>& bytes) {
    for (const std::uint8_t byte : bytes) state = (state ^ byte) * kFnvPrime;
    return state;
}

std::vector<std::uint8_t> Bytes(std::size_t leading, std::size_t zeros, std::size_t trailing) {
    std::vector<std::uint8_t> bytes(leading + zeros + trailing, 0);
    for (std::size_t i = 0; i < leading; ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + 1);
    for (std::size_t i = 0; i < trailing; ++i) bytes[leading + zeros + i] = static_cast<std::uint8_t>(0x80 | i);
    return bytes;
}

TEST(Fnv, RunsOfZeroBytesHashAsByteByByte) {
    struct Case {
        std::string what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"nothing", {}},
        {"one zero", {0}},
        {"zeros then a one", {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"a one amid zero words", Bytes(0, 16, 0)},
        {"zeros longer than a frame", Bytes(3, 200000, 5)},
        {"a whole video memory of zeros", Bytes(0, 65536, 0)},
        {"no zeros", Bytes(70, 0, 0)},
    };
    cases[3].bytes[11] = 1;
    // Zero runs of 0 to 24 bytes starting at each place in a word, so runs start and end
    // inside words, on their edges and across them.
    for (std::size_t leading = 0; leading < 8; ++leading) {
        for (std::size_t zeros = 0; zeros <= 24; ++zeros) {
            for (const std::size_t trailing : {0, 1, 9}) {
                cases.push_back({"leading " + std::to_string(leading) + " zeros " + std::to_string(zeros) +
                                     " trailing " + std::to_string(trailing),
                                 Bytes(leading, zeros, trailing)});
            }
        }
    }
    for (const Case& c : cases) {
        for (const std::uint64_t start : {kFnvOffset, std::uint64_t{0}, std::uint64_t{0xFF}}) {
            EXPECT_EQ(Fnv1a(start, c.bytes), PlainFnv1a(start, c.bytes)) << c.what << ", from " << start;
        }
    }
}

}  // namespace
}  // namespace zavro
