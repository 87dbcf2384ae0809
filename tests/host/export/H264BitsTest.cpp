// The bit-level pieces under the video writer's own H.264 pictures: a wrong bit here makes a
// stream that decoders refuse or, worse, show wrongly.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/export/H264Bits.h"

namespace zavro::h264 {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(H264Bits, ExpGolombCodesAreTheStandardOnesAndReadBack) {
    // ue(v) 0..4 are 1, 010, 011, 00100, 00101; se(v) 1, -1 are ue 1, 2.
    BitWriter writer;
    for (std::uint32_t value : {0u, 1u, 2u, 3u, 4u}) writer.Ue(value);
    writer.Se(1);
    writer.Se(-1);
    // The code bits come to 1+3+3+5+5+3+3 = 23, so the stop bit from Close fills exactly 24 bits
    // and no zero padding follows.
    writer.Close();
    // 1 010 011 00100 00101 010 011, then the stop bit, which ends the third byte.
    EXPECT_EQ(writer.Bytes(), (Bytes{0b10100110, 0b01000010, 0b10100111}));

    // The values sit on either side of the points where a code grows longer (7/8, 254/255).
    // 0x7ffffffe plus one needs 31 bits, so its code takes 61 bits.
    const std::vector<std::uint32_t> unsignedValues{0, 1, 2, 3, 7, 8, 254, 255, 7500, 65535, 1u << 20, 0x7ffffffe};
    const std::vector<std::int32_t> signedValues{0, 1, -1, 2, -2, 100, -100, 1 << 20, -(1 << 20)};
    BitWriter many;
    for (std::uint32_t value : unsignedValues) many.Ue(value);
    for (std::int32_t value : signedValues) many.Se(value);
    // A plain 10-bit field placed after the codes checks that Bits reads back correctly at
    // whatever bit offset the codes leave.
    many.Bits(0x2a5, 10);
    many.Close();
    BitReader reader(many.Bytes());
    for (std::uint32_t value : unsignedValues) EXPECT_EQ(reader.Ue(), value);
    for (std::int32_t value : signedValues) EXPECT_EQ(reader.Se(), value);
    EXPECT_EQ(reader.Bits(10), 0x2a5u);
    // The field ends exactly where Close put its stop bit, so the next bit read is that stop bit,
    // a 1.
    EXPECT_TRUE(reader.Flag());  // the stop bit
}

TEST(H264Bits, ReadingPastTheEndIsAnError) {
    const Bytes one{0x00};
    BitReader reader(one);
    // One zero byte is eight zero bits, so Ue never finds the 1 that ends a code's leading zeros.
    // Bits(9) asks for one bit more than there is.
    EXPECT_THROW(reader.Ue(), std::runtime_error);
    BitReader bits(one);
    EXPECT_THROW(bits.Bits(9), std::runtime_error);
}

TEST(H264Bits, EscapingKeepsStartCodesOutAndUndoesExactly) {
    struct Case {
        Bytes fields;
        Bytes escaped;
    };
    // The fifth case shows that each inserted 0x03 breaks the zero run, so counting starts again.
    // The seventh shows that a stream ending in 00 00 also gets a 0x03.
    const Case cases[] = {
        {{0x00, 0x00, 0x00, 0x80}, {0x00, 0x00, 0x03, 0x00, 0x80}},
        {{0x00, 0x00, 0x01}, {0x00, 0x00, 0x03, 0x01}},
        {{0x00, 0x00, 0x02, 0x05}, {0x00, 0x00, 0x03, 0x02, 0x05}},
        {{0x00, 0x00, 0x03}, {0x00, 0x00, 0x03, 0x03}},
        {{0x00, 0x00, 0x04}, {0x00, 0x00, 0x04}},
        {{0x00, 0x00, 0x00, 0x00, 0x01}, {0x00, 0x00, 0x03, 0x00, 0x00, 0x03, 0x01}},
        {{0x12, 0x00, 0x34, 0x00, 0x00}, {0x12, 0x00, 0x34, 0x00, 0x00, 0x03}},
        {{0x65, 0x88, 0x84}, {0x65, 0x88, 0x84}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Escape(c.fields), c.escaped);
        EXPECT_EQ(Unescape(c.escaped), c.fields);
    }
}

TEST(H264Bits, AStreamSplitsIntoItsUnitsWhateverTheStartCodes) {
    // The first start code takes four bytes and the others three. The 00 00 03 01 inside the
    // second unit is escaped, so it is not a start code. The trailing 00 00 belongs to no unit.
    const Bytes stream{0x00, 0x00, 0x00, 0x01, 0x67, 0xaa, 0x00, 0x00, 0x01, 0x68, 0x00,
                       0x00, 0x03, 0x01, 0x00, 0x00, 0x00, 0x01, 0x41, 0x9a, 0x00, 0x00};
    const auto units = SplitNalUnits(stream);
    ASSERT_EQ(units.size(), 3u);
    EXPECT_EQ(Bytes(units[0].begin(), units[0].end()), (Bytes{0x67, 0xaa}));
    EXPECT_EQ(Bytes(units[1].begin(), units[1].end()), (Bytes{0x68, 0x00, 0x00, 0x03, 0x01}));
    EXPECT_EQ(Bytes(units[2].begin(), units[2].end()), (Bytes{0x41, 0x9a}));
    // 0x41 has 1 in its low five bits, the type, and a nonzero nal_ref_idc above them.
    EXPECT_EQ(TypeOf(units[2]), kSlice);
    EXPECT_TRUE(IsReference(units[2]));
}

TEST(H264Bits, OverwritingChangesOnlyThoseBits) {
    Bytes data{0xff, 0x00, 0xff};
    // Bits are counted from the most significant bit of the first byte. Bits 6-7 of byte 0 become
    // 01, and bits 0-3 of byte 1 become 0110.
    OverwriteBits(data, 6, 6, 0b010110);
    EXPECT_EQ(data, (Bytes{0b11111101, 0b01100000, 0xff}));
    // Bits 20 to 24 run past the 24 bits that the three bytes hold.
    EXPECT_THROW(OverwriteBits(data, 20, 5, 0), std::runtime_error);
}

}  // namespace
}  // namespace zavro::h264
