#pragma once

// The program's end when it cannot wait for the show: the sound silenced, one line on
// standard error, and the process gone at once. Static destructors and exit handlers do not
// run: they would free what the show thread and the sound device's thread may still be using.

#include <string_view>

namespace zavro {

class SdlAudioOutput;

// Writes "<program>: <reason>" as one line on standard error, in one piece and without
// allocating or locking, so that a signal handler may say it.
void SayAtOnce(std::string_view reason) noexcept;

// Silences `audio`, says `reason` as SayAtOnce does and ends the process with `exitCode`.
[[noreturn]] void ExitAtOnce(SdlAudioOutput& audio, std::string_view reason, int exitCode) noexcept;

}  // namespace zavro
