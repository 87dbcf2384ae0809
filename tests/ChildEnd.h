#pragma once

// Waiting for a child process of a window test to end, with a limit.

#include <sys/types.h>
#include <sys/wait.h>

#include <chrono>
#include <optional>
#include <thread>

namespace zavro::testing {

// The wait status of the child `pid` once it has ended within `limit`, else nothing; an
// ended child's `pid` becomes -1. Looks every millisecond, so the time it took can be read
// off the clock.
inline std::optional<int> WaitForChildEnd(pid_t& pid, std::chrono::steady_clock::duration limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    do {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return status;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

}  // namespace zavro::testing
