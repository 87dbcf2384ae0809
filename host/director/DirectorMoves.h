#pragma once

// The director's cut's moves, the same on every host: a frame or five seconds on or back, a
// scene on or back, back to the start, and the speeds of slow motion.

#include <cstdint>
#include <optional>
#include <string_view>

#include "port/Host.h"

namespace zavro {

enum class DirectorMove {
    // A frame while paused, kPlayingMove while playing.
    Forward,
    Back,
    // To the next scene's start, or the current one's (or the one before's, at its start).
    NextScene,
    PreviousScene,
    ToStart,
    // Half and double the speed, within 1/kMostSlowdown and 1.
    Slower,
    Faster,
};

// A move of Forward or Back while the show plays.
inline constexpr std::int64_t kPlayingMove = 5 * kRetracesPerSecond;
// The slowest slow motion: a retrace lasts this many times as long.
inline constexpr int kMostSlowdown = 8;

// The move a host's control names: "forward", "back", "next-scene", "previous-scene", "start",
// "slower", "faster"; nothing for any other name.
std::optional<DirectorMove> DirectorMoveNamed(std::string_view name);

// Whether `move` changes the speed rather than the retrace shown.
bool ChangesSpeed(DirectorMove move);

// The slow motion `move` leaves `slowdown` at: how many times as long a retrace lasts, 1 to
// kMostSlowdown.
int SlowdownAfter(DirectorMove move, int slowdown);

}  // namespace zavro
