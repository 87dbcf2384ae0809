#pragma once

// The size of an animated clip. Clips keep the screen's own colours, so they scale by repeating
// whole rows and columns, never by blending, and their default sizes are the 4:3 ones nearest
// the screens' own that repeat rows evenly.

#include <optional>
#include <utility>

#include "port/Frame.h"

namespace zavro {

// The graphics screen's 320 x 200 at 4:3: one row in five shown twice.
inline constexpr std::pair<int, int> kGraphicsClipSize{320, 240};
// The text screens' 720 x 400 at 4:3: every column kept, seven rows in twenty shown twice.
inline constexpr std::pair<int, int> kTextClipSize{720, 540};

// The size of a clip whose first frame shows `screen`: `asked` when given, else the screen's own
// default. Every later frame of the clip is scaled to the same size.
std::pair<int, int> ClipSizeFor(Screen screen, const std::optional<std::pair<int, int>>& asked);

}  // namespace zavro
