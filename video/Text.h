#pragma once

// The text layer: a cursor and a colour that work on the text screens and, in 8 x 8 cells,
// on the graphics screen. Texts are byte strings of code page 437 characters.

#include <string_view>

namespace zavro {

void SetTextColor(int color);
void LocateCursor(int row, int column);
void LocateColumn(int column);
void PrintText(std::string_view text);
void PrintLine(std::string_view text);
int CursorColumn();

// Prints a text of at most 39 characters centred on a 40-column row.
void PrintCentered(std::string_view text, int row, int color);

}  // namespace zavro
