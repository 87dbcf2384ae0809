#include "host/clips/WebpTiming.h"

#include <array>

namespace zavro {

std::int64_t WebpTimestamp(std::int64_t index) {
    // Where each retrace of a 7-retrace group begins: the sums of 14, 14, 15, 14, 15, 14.
    static constexpr std::array<std::int64_t, 7> kStarts = {0, 14, 28, 43, 57, 72, 86};
    return index / 7 * 100 + kStarts[static_cast<std::size_t>(index % 7)];
}

}  // namespace zavro
