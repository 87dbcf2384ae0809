#include "apps/UnpacedStart.h"

#include <stdexcept>
#include <string>

#include "host/director/ShowMoment.h"

namespace zavro {

std::optional<std::int64_t> UnpacedUntilFrom(const char* value) {
    if (value == nullptr) return std::nullopt;
    try {
        return ParseRetraceNumber(value, kUnpacedUntilVariable);
    } catch (const std::invalid_argument&) {
        // A test hook says what it takes rather than what a command line's moment may be.
        throw std::invalid_argument(std::string(kUnpacedUntilVariable) +
                                    " must be a retrace, a whole number from 0, not '" + value + "'");
    }
}

}  // namespace zavro
