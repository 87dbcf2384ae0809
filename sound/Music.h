#pragma once

// The music's start, its fade-out and its stop.

#include <cstdint>
#include <string_view>

namespace zavro {

// Exit status of a program whose music would not start: it printed why.
inline constexpr int kMusicStartFailed = 1;

// Starts the module with the driver whose image starts at `driverOffset` in the driver pack
// (the title screen's choice); only the low byte of `outputByte` is used. On any failure
// prints its line and ends the program.
void StartMusic(std::string_view moduleFileName, std::int32_t driverOffset, std::int16_t& outputByte);

// Whether music plays: set once StartMusic has started it, never cleared.
bool MusicOn();

// Volume 63 down to 1, two retraces a step; the music plays on at volume 1.
void MusicFadeOut();

// MusicFadeOut, then the kit's stop sequence; MusicOn stays as it is.
void MusicStopSequence();

}  // namespace zavro
