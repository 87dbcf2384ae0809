#pragma once

// The index view: the picture drawn in fixed false colours, one for each colour index, so that
// which pixels share an index shows whatever the DAC holds (an entry gone black, two entries
// set to the same colour, a cycled gradient).

#include "host/present/PaletteLookup.h"
#include "host/present/RgbImage.h"
#include "port/Frame.h"

namespace zavro {

// 256 colours, 0x00RRGGBB: index 0 black, and every other index a colour that neighbouring
// indices clearly differ from, in hue and in brightness.
const ColorTable& IndexColors();

// The frame's picture in the index colours, laid out as RenderFrame lays it out.
void RenderIndexView(const Frame& frame, RgbImage& image);

}  // namespace zavro
