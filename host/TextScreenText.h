#pragma once

// A text screen as plain text, for showing where the window has gone: the closing text of the
// show stays readable in the terminal, as it stayed on the PC's screen after the program.

#include <cstdint>
#include <optional>
#include <string>

#include "port/Frame.h"

namespace zavro {

// The character that the adapter's font draws for a code page 437 code, as Unicode. Code 0
// draws nothing and is a blank, like code 32.
char32_t Cp437ToUnicode(std::uint8_t code);

// The code page 437 code that draws `character`, if there is one.
std::optional<std::uint8_t> Cp437FromUnicode(char32_t character);

// The rows of a text screen, as wide as the screen, each cut after its last non-blank
// character and ended by a line end; the empty rows at the bottom are left out. UTF-8.
std::string TextScreenText(const Frame& frame);

}  // namespace zavro
