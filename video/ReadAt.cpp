/*
 * Fills the span with repeated pread calls at offset plus the bytes already read; an interrupted
 * call is retried, and a zero-byte read is taken as end of file.
 */
#include "video/ReadAt.h"

#include <unistd.h>

#include <cerrno>

namespace zavro {

std::optional<std::size_t> ReadAt(int descriptor, std::int64_t offset, std::span<std::uint8_t> into) {
    std::size_t done = 0;
    while (done < into.size()) {
        const ssize_t got = ::pread(descriptor, into.data() + done, into.size() - done,
                                    static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

}  // namespace zavro
