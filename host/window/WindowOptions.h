#pragma once

// How the user asked for the window host to start: the window, the sound's level, and keys
// that are in the key buffer before the show starts.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/window/director/DirectorCut.h"
#include "host/window/screen/ScreenOptions.h"

namespace zavro {

struct WindowOptions : ScreenOptions {
    // Keys pressed before the show starts, in order, as the show's key buffer holds them.
    std::vector<std::string> keysPressedEarly;
    // The sound's level, 0 (silent) to 100 (as the show makes it).
    int volumePercent = 100;
    bool muted = false;
    // Without it, the show plays through once as on the PC.
    std::optional<DirectorCut> director = std::nullopt;
    // The retrace the show runs unpaced up to, showing and sounding nothing before it, as the
    // director's replays do; for tests that need a moment far into the show. Not for the
    // director's cut, which seeks by replay anyway.
    std::optional<std::int64_t> unpacedUntil = std::nullopt;
};

}  // namespace zavro
