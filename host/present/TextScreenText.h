#pragma once

// A text screen as plain text, for showing where the window has gone: the closing text of the
// show stays readable in the terminal, as it stayed on the PC's screen after the program.

#include <string>

#include "port/Frame.h"

namespace zavro {

// The rows of a text screen, as wide as the screen, each cut after its last non-blank
// character and ended by a line end; the empty rows at the bottom are left out. UTF-8.
std::string TextScreenText(const Frame& frame);

}  // namespace zavro
