#pragma once

// A hook for the tests of the real program, which need moments far into the show (the title
// screen comes 54 s in) without waiting for them: the environment variable
// ZAVRO_TEST_UNPACED_UNTIL=RETRACE runs the show unpaced up to that retrace, showing and
// sounding nothing before it. The show's audience has no use for it: no option, no --help.

#include <cstdint>
#include <optional>

namespace zavro {

inline constexpr const char* kUnpacedUntilVariable = "ZAVRO_TEST_UNPACED_UNTIL";

// The retrace from the variable's value, nothing when it is not set (`value` null). Throws
// std::invalid_argument, with the line to say, for anything but a whole number from 0.
std::optional<std::int64_t> UnpacedUntilFrom(const char* value);

}  // namespace zavro
