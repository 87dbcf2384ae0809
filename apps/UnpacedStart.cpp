#include "apps/UnpacedStart.h"

#include <charconv>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zavro {

std::optional<std::int64_t> UnpacedUntilFrom(const char* value) {
    if (value == nullptr) return std::nullopt;
    const std::string_view text(value);
    std::int64_t retrace = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), retrace);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || retrace < 0) {
        throw std::invalid_argument(std::string(kUnpacedUntilVariable) +
                                    " must be a retrace, a whole number from 0, not '" + std::string(text) + "'");
    }
    return retrace;
}

}  // namespace zavro
