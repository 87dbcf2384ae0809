#pragma once

// A moment of the show as a command line names it: a retrace ("9000"), a show time
// ("2:08.57") or a scene's name ("chomper"), whose retrace only a run with the same keys can
// tell.

#include <cstdint>
#include <optional>
#include <string>

#include "port/Host.h"

namespace zavro {

// The latest retrace a command line may name: a day of show time. A run is bounded by what
// it asks for, so a key or a stop at a retrace no run reaches is refused rather than played
// towards for ever.
inline constexpr std::int64_t kLatestRetrace = 24 * 60 * 60 * kRetracesPerSecond;

struct ShowMoment {
    // Exactly one of the two.
    std::optional<std::int64_t> retrace;
    std::optional<std::string> scene;
};

// A retrace number from 0 to kLatestRetrace; throws std::invalid_argument with a message for
// the user, starting with `what`, for anything else.
std::int64_t ParseRetraceNumber(const std::string& text, const std::string& what);

// The moment `text` names; throws std::invalid_argument with a message for the user, starting
// with `option`, for a retrace or time out of range or text that is none of the three.
ShowMoment ParseShowMoment(const std::string& text, const std::string& option);

}  // namespace zavro
