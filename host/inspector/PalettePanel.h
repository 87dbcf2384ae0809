#pragma once

// The palette inspector: the DAC as a grid of swatches, the entries the last retrace changed
// marked, the entry under the pointer outlined and told in numbers, and the DAC's recent
// history as a strip, in which cycling shows as diagonal bands and fades as gradients. See
// PanelLayout.h for where each of them goes.

#include <optional>

#include "host/inspector/DacHistory.h"
#include "host/inspector/PanelLayout.h"
#include "host/inspector/PointerProbe.h"
#include "host/present/RgbImage.h"
#include "port/Frame.h"

namespace zavro {

// Draws the inspector of `frame`, whose DAC `history` ends with, into `image`, made the size
// of LayOutPanel(scale, history.Capacity()). Without a pointer the text lines stay blank.
void DrawPalettePanel(const Frame& frame, const DacHistory& history, const std::optional<PointerProbe>& pointer,
                      int scale, RgbImage& image);

}  // namespace zavro
