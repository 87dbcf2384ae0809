#pragma once

// The display adapter's palette: 256 entries of red, green and blue, 6 bits each, written
// and read through a position that steps red, green, blue, then on to the next entry.

#include <array>
#include <cstdint>

#include "port/Frame.h"

namespace zavro {

struct DacState {
    std::array<std::uint8_t, kDacSize> entries{};
    int writePosition = 0;  // component position 0..767: entry * 3 + colour
    int readPosition = 0;

    // The adapter's power-on palette for a screen, as every screen switch loads it.
    void LoadDefault(Screen screen);
};

void SetDacWriteIndex(int index);
void WriteDacComponent(int value);
void SetDacReadIndex(int index);
int ReadDacComponent();

// The DAC's 768 components, entry after entry, for the display and for checks.
const std::array<std::uint8_t, kDacSize>& DacContents();

// Loads the default palette of `screen` into the DAC.
void LoadDefaultPalette(Screen screen);

}  // namespace zavro
