#pragma once

// The instruments the score names, synthesised (data/music/Synth.h) and tuned so that every
// note sounds at its true pitch: C-4 is middle C, A-4 440 Hz.

#include <string>
#include <vector>

#include "data/music/XmModule.h"

namespace zavro::data {

struct NamedInstrument {
    std::string name;
    XmInstrument instrument;
};

std::vector<NamedInstrument> MakeInstruments();

}  // namespace zavro::data
