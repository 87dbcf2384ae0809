/*
 * Parses command-line moments: text of letters only is a scene name, text without a colon is a
 * retrace number, and text with a colon is a show time, each number checked against
 * kLatestRetrace.
 */
#include "host/director/ShowMoment.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>

#include "host/director/ShowTime.h"

namespace zavro {

std::int64_t ParseRetraceNumber(const std::string& text, const std::string& what) {
    std::int64_t value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars parses a leading minus and reports overflow as an error, so negative numbers,
    // numbers too large and stray characters such as "90s" all fail here.
    if (error != std::errc{} || end != text.data() + text.size() || value < 0) {
        throw std::invalid_argument(what + ": '" + text + "' is not a retrace number");
    }
    if (value > kLatestRetrace) {
        throw std::invalid_argument(what + ": retrace " + text + " is past the limit of " +
                                    std::to_string(kLatestRetrace) + " retraces, a day of show time");
    }
    return value;
}

ShowMoment ParseShowMoment(const std::string& text, const std::string& option) {
    // Letters-only text is not checked against the scenes here; "chomper2" has a digit and no
    // colon, so it fails as a retrace number.
    if (!text.empty() &&
        std::all_of(text.begin(), text.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); })) {
        return {.retrace = std::nullopt, .scene = text};
    }
    if (text.find(':') == std::string::npos) return {.retrace = ParseRetraceNumber(text, option), .scene = {}};
    const auto time = ParseShowTime(text);
    if (!time) throw std::invalid_argument(option + ": '" + text + "' is not a time such as 2:08.57");
    if (*time > kLatestRetrace) {
        throw std::invalid_argument(option + ": " + text + " is past the limit of " + std::to_string(kLatestRetrace) +
                                    " retraces, a day of show time");
    }
    return {.retrace = *time, .scene = {}};
}

}  // namespace zavro
