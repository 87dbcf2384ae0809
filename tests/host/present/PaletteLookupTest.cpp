// The palette lookup, in its vector form where the processor has one, must give what looking
// up one index at a time gives, for any length (whole vectors, a tail, less than one vector), any alignment of source
// and destination, and colours that use all four bytes.

#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "host/present/PaletteLookup.h"
#include "tests/TestSupport.h"

namespace zavro {
namespace {

TEST(PaletteLookup, VectorFormEqualsOneByOne) {
    std::mt19937 random(13);
    ColorTable palette{};
    for (std::uint32_t& color : palette) color = static_cast<std::uint32_t>(random());
    std::vector<std::uint8_t> indices(64001 + 3);
    for (std::uint8_t& index : indices) index = static_cast<std::uint8_t>(random());
    // Every index in turn, in both halves of the table, at the start of the source.
    for (std::size_t i = 0; i < 256; ++i) indices[i] = static_cast<std::uint8_t>(i);

    struct Case {
        std::size_t offset;  // into the indices and the destination, off their alignment
        std::size_t count;
    };
    const std::vector<Case> cases = {{0, 0},   {0, 1},   {0, 63},  {0, 64},    {0, 65},    {0, 127},
                                     {0, 128}, {0, 256}, {1, 200}, {3, 64000}, {0, 64000}, {1, 64001}};
    for (const Case& c : cases) {
        const std::span<const std::uint8_t> source = std::span(indices).subspan(c.offset, c.count);
        std::vector<std::uint32_t> expected(c.count + 4, 0xDEADBEEF);
        std::vector<std::uint32_t> actual(c.count + 4, 0xDEADBEEF);
        for (std::size_t i = 0; i < c.count; ++i) expected[c.offset + i] = palette[source[i]];
        LookUpColors(source, palette, actual.data() + c.offset);
        EXPECT_TRUE(actual == expected) << "offset " << c.offset << ", " << c.count << " indices";
    }
}

}  // namespace
}  // namespace zavro
