#pragma once

// Where everything of the palette inspector goes. The panel is laid out in units of one pixel
// at scale 1 and drawn `scale` pixels a unit, so the 8 x 8 font stays sharp at every scale:
//
//   margin, then a caption row: "DAC" over the grid, the history's span over the strip;
//   the column digits 0..F over the grid and the row digits 0..F to its left;
//   the grid of 16 x 16 cells, 16 units each, entry = row * 16 + column; a swatch fills a cell
//   but for its 1-unit border, where the pointer's outline goes;
//   right of the grid, the history strip, one unit a retrace across and one an entry down, so
//   each of its 16-entry bands lies beside that row of the grid;
//   under the grid, four lines of text about the pixel under the pointer.

#include <cstddef>
#include <string>

#include "host/director/Replay.h"
#include "host/present/PictureFit.h"
#include "port/Host.h"

namespace zavro {

// The grid's cells a side, and the lines of text about the pointer.
inline constexpr int kGridSide = 16;
inline constexpr int kPointerTextLines = 4;

struct PanelLayout {
    int scale = 1;
    int width = 0;
    int height = 0;
    PictureRect grid;
    PictureRect strip;
    PictureRect text;
    // The top left corners of the captions, and where the grid's digits go: the column
    // digits' row and the row digits' column.
    int gridCaptionX = 0;
    int stripCaptionX = 0;
    int captionY = 0;
    int columnDigitsY = 0;
    int rowDigitsX = 0;
};

// The layout at `scale` (1 or more) with a strip for `historyCapacity` retraces. Throws
// std::invalid_argument for a scale below 1.
PanelLayout LayOutPanel(int scale, std::size_t historyCapacity);

// The largest scale, 1 to `most`, whose panel fits in `width` x `height`; 1 where none does.
int LargestPanelScale(int width, int height, std::size_t historyCapacity, int most);

// The caption over the strip: how long the history lasts, "last 3 s" for 210 retraces.
std::string HistoryCaption(std::size_t historyCapacity);

// The cell of `entry` (0..255) in the grid, and its swatch inside the cell's border.
PictureRect GridCell(const PanelLayout& layout, int entry);
PictureRect Swatch(const PanelLayout& layout, int entry);

// The top left corner of line `line` of the pointer's text, at x = layout.text.x.
int TextLineY(const PanelLayout& layout, int line);

// The digit naming grid column `column` goes at (ColumnDigitX, columnDigitsY), centred over
// it; the one naming row `row` at (rowDigitsX, RowDigitY), level with it.
int ColumnDigitX(const PanelLayout& layout, int column);
int RowDigitY(const PanelLayout& layout, int row);

}  // namespace zavro
