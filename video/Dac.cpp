#include "video/Dac.h"

#include <algorithm>

#include "video/BiosTables.h"
#include "video/Display.h"

namespace zavro {
namespace {

std::array<std::uint8_t, kDacSize> dacEntries{};
int writePosition = 0;  // component position 0..767: entry * 3 + colour
int readPosition = 0;

}  // namespace

void SetDacWriteIndex(int index) { writePosition = (index & 0xFF) * 3; }

void WriteDacComponent(int value) {
    dacEntries[static_cast<std::size_t>(writePosition)] = static_cast<std::uint8_t>(value & 0x3F);
    writePosition = (writePosition + 1) % kDacSize;
    NoteDisplayChange();
}

void SetDacReadIndex(int index) { readPosition = (index & 0xFF) * 3; }

int ReadDacComponent() {
    const int value = dacEntries[static_cast<std::size_t>(readPosition)];
    readPosition = (readPosition + 1) % kDacSize;
    return value;
}

const std::array<std::uint8_t, kDacSize>& DacContents() { return dacEntries; }

void LoadDefaultPalette(Screen screen) {
    dacEntries.fill(0);
    if (screen == Screen::Graphics) {
        std::copy(GraphicsModePalette.begin(), GraphicsModePalette.end(), dacEntries.begin());
    } else {
        std::copy(TextModePalette.begin(), TextModePalette.end(), dacEntries.begin());
    }
    NoteDisplayChange();
}

void ResetDac() {
    dacEntries.fill(0);
    writePosition = 0;
    readPosition = 0;
}

}  // namespace zavro
