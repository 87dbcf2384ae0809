/*
 * Ties the machine to its host for its lifetime and copies its display state into a host frame on
 * request.
 */
#include "video/Machine.h"

#include <algorithm>

namespace zavro {

Machine::Machine(Host& showHost) : host(showHost) {
    dac.LoadDefault(Screen::Text80);
    host.AttachDisplay(*this);
}

Machine::~Machine() { host.DetachDisplay(); }

void Machine::CaptureFrame(Frame& frame) const {
    frame.screen = display.screen;
    frame.cursorRow = static_cast<std::uint8_t>(TextCursor.row);
    frame.cursorColumn = static_cast<std::uint8_t>(TextCursor.column);
    frame.textColor = static_cast<std::uint8_t>(display.textColor);
    frame.videoMemory = VideoMemory;
    frame.dac = dac.entries;
    if (display.screen == Screen::Graphics) {
        // On the graphics screen the frame carries no text cells.
        frame.textCells.fill(0);
        return;
    }
    frame.textCells = TextMemory;
    if (display.screen == Screen::Text40) {
        // A 40-column screen uses the first 40 cells of each row.
        for (int row = 0; row < kTextRows; ++row) {
            auto rowStart = frame.textCells.begin() + row * kTextMemoryColumns * 2;
            // Bytes 80 to 159 of each row are cells 40 to 79, since each cell takes two bytes.
            std::fill(rowStart + 80, rowStart + 160, std::uint8_t{0});
        }
    }
}

}  // namespace zavro
