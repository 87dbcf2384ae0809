#pragma once

// The one way both programs read a size in pixels from their command lines.

#include <optional>
#include <string_view>
#include <utility>

namespace zavro::cli {

// Width and height from "WIDTHxHEIGHT", such as "640x480" or "640X480": two whole numbers
// with an x of either case between them and nothing else. Nothing for any other text. The
// bounds of the numbers are each option's own.
std::optional<std::pair<int, int>> ParsePixelSize(std::string_view text);

}  // namespace zavro::cli
