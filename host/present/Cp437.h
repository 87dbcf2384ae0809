#pragma once

// Code page 437, the character set of the display adapter's font and of DOS text files, and
// its conversion to and from Unicode text in UTF-8.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zavro {

// The character that the adapter's font draws for a code page 437 code, as Unicode. Code 0
// draws nothing and is a blank, like code 32.
char32_t Cp437ToUnicode(std::uint8_t code);

// The code page 437 code that draws `character`, if there is one.
std::optional<std::uint8_t> Cp437FromUnicode(char32_t character);

// `character` in UTF-8 at the end of `out`.
void AppendUtf8(std::string& out, char32_t character);

// One code point from the front of `text`, which it consumes; nothing for a malformed byte,
// of which it consumes one.
std::optional<char32_t> TakeUtf8CodePoint(std::string_view& text);

// A code page 437 text file as UTF-8: tab, line feed and carriage return stay the control
// characters they are in a text file, every other code becomes the character the adapter
// draws for it.
std::string Cp437TextToUtf8(std::string_view bytes);

// UTF-8 text as code page 437 bytes, tab, line feed and carriage return kept as they are.
// Throws std::invalid_argument for malformed UTF-8 or a character that a code page 437 text
// cannot hold: one the code page lacks, or the glyph of another control code or of 127.
std::string Cp437TextFromUtf8(std::string_view utf8);

}  // namespace zavro
