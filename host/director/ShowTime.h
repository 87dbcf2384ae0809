#pragma once

// Show time as people write it: minutes, seconds and hundredths since the program started,
// "2:08.57", which is retrace 9000.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zavro {

// The time of `retrace` to the nearest hundredth, so reading it back gives the same retrace.
std::string ShowTimeText(std::int64_t retrace);

// The retrace nearest to a time written M:SS or M:SS.fraction; none for any other text.
std::optional<std::int64_t> ParseShowTime(std::string_view text);

}  // namespace zavro
