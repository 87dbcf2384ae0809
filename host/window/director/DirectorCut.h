#pragma once

// The director's cut: the show replayed to any retrace, held there or played on from there.

#include <cstdint>
#include <string>

#include "host/director/ShowTimeline.h"

namespace zavro {

struct DirectorCut {
    // Where it starts, paused.
    std::int64_t at = 0;
    // The title menu's key, pressed ahead in every replay.
    std::string titleKey = "1";
    // The time of day at retrace 0, in hundredths of a second since midnight, the same for
    // every replay: a retrace then shows the same frame however it was reached.
    std::int32_t startTime = 0;
    // The show as a run with the title key plays it: its scenes, where each move goes and
    // where the show ends.
    ShowTimeline timeline{{}, "key 1"};
};

}  // namespace zavro
