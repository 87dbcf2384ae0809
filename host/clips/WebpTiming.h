#pragma once

// WebP frames last whole milliseconds. Retraces last 100/7 ms, so a WebP clip gives them
// 14, 14, 15, 14, 15, 14 and 14 ms in turn: 100 ms every 7 retraces, 70 Hz on average, and no
// retrace more than a millisecond off its time.

#include <cstdint>

namespace zavro {

// The millisecond retrace `index` of a clip begins at.
std::int64_t WebpTimestamp(std::int64_t index);

}  // namespace zavro
