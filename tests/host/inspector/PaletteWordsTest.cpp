// The inspector's words for an entry and for the pixel under the pointer.

#include <gtest/gtest.h>

#include "host/inspector/PaletteWords.h"

namespace zavro {
namespace {

TEST(PaletteWordsTest, TellsAnEntryByIndexInDecimalAndHexAndItsColourBothWays) {
    Frame frame;
    frame.dac[202 * 3 + 0] = 63;
    frame.dac[202 * 3 + 1] = 21;
    frame.dac[202 * 3 + 2] = 0;
    EXPECT_EQ(EntryLines(frame, 202),
              (std::array<std::string, 3>{"index 202 (CA)", "6-bit 63 21 0", "8-bit 255 85 0"}));
    EXPECT_EQ(EntryLines(frame, 5)[0], "index 5 (05)");
    EXPECT_EQ(ProbeLines(frame, {.x = 319, .y = 7, .entry = 202}),
              (std::array<std::string, 4>{"x 319 y 7", "index 202 (CA)", "6-bit 63 21 0", "8-bit 255 85 0"}));
}

}  // namespace
}  // namespace zavro
