/*
 * Keeps the palette in TheMachine().dac and works it as the adapter's index-then-components ports.
 * Setting an index moves the position to entry·3, and each component read or written steps it by
 * one, wrapping at kDacSize. Writes keep only the low 6 bits and count a display change, while
 * reads change nothing on screen. SetDacWriteIndex(2) followed by three writes fills entry 2's
 * red, green and blue, and a fourth write goes to entry 3's red.
 */
#include "video/Dac.h"

#include <algorithm>

#include "port/BiosTables.h"
#include "video/Machine.h"

namespace zavro {

void DacState::LoadDefault(Screen screen) {
    // Any entries the default table does not cover stay 0.
    entries.fill(0);
    if (screen == Screen::Graphics) {
        std::copy(GraphicsModePalette.begin(), GraphicsModePalette.end(), entries.begin());
    } else {
        std::copy(TextModePalette.begin(), TextModePalette.end(), entries.begin());
    }
}

// Only the low byte of the index counts: 256 selects entry 0 and -1 selects entry 255.
void SetDacWriteIndex(int index) { TheMachine().dac.writePosition = (index & 0xFF) * 3; }

void WriteDacComponent(int value) {
    DacState& dac = TheMachine().dac;
    // A component keeps its low 6 bits: 64 is stored as 0 and 255 as 63.
    dac.entries[static_cast<std::size_t>(dac.writePosition)] = static_cast<std::uint8_t>(value & 0x3F);
    dac.writePosition = (dac.writePosition + 1) % kDacSize;
    NoteDisplayChange();
}

void SetDacReadIndex(int index) { TheMachine().dac.readPosition = (index & 0xFF) * 3; }

int ReadDacComponent() {
    DacState& dac = TheMachine().dac;
    const int value = dac.entries[static_cast<std::size_t>(dac.readPosition)];
    dac.readPosition = (dac.readPosition + 1) % kDacSize;
    return value;
}

const std::array<std::uint8_t, kDacSize>& DacContents() { return TheMachine().dac.entries; }

void LoadDefaultPalette(Screen screen) {
    TheMachine().dac.LoadDefault(screen);
    NoteDisplayChange();
}

}  // namespace zavro
