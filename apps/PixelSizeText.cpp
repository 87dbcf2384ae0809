/*
 * Reads a size in pixels by splitting the text at its first x or X and reading each side with
 * std::from_chars; any other text gives nothing.
 */
#include "apps/PixelSizeText.h"

#include <charconv>

namespace zavro::cli {
namespace {

// A whole number from `text` alone; nothing when there is anything else.
std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Empty text, overflow and any trailing character all fail. from_chars takes a leading minus,
    // so bounds are left to the caller.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::pair<int, int>> ParsePixelSize(std::string_view text) {
    // Only the first x splits, so "640x480x2" leaves "480x2" for the height, which fails.
    const auto cross = text.find_first_of("xX");
    if (cross == std::string_view::npos) return std::nullopt;
    const auto width = WholeNumber(text.substr(0, cross));
    const auto height = WholeNumber(text.substr(cross + 1));
    if (!width || !height) return std::nullopt;
    return std::pair{*width, *height};
}

}  // namespace zavro::cli
