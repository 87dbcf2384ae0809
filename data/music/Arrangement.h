#pragma once

// Turns the score into the patterns and order list of a module: every channel's part is
// laid out bar by bar along the whole song, then cut into patterns of four bars, and
// patterns that repeat are stored once.

#include <vector>

#include "data/music/Instruments.h"
#include "data/music/Score.h"
#include "data/music/XmModule.h"

namespace zavro::data {

// `level` scales every channel's volume, so the finished mix can be brought to the loudness
// it should have. Throws std::runtime_error for a score that names what is not there.
XmModule Arrange(const Score& score, const std::vector<NamedInstrument>& instruments, double level);

}  // namespace zavro::data
