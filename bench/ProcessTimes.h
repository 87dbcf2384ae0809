#pragma once

// The CPU time of other processes, for the window benchmarks that set a program's figures beside
// those of the X server it draws through.

#include <sys/types.h>

#include <optional>
#include <string>

namespace zavro::bench {

// utime + stime of a running process, in seconds; nothing once it has gone.
std::optional<double> ProcessCpuSeconds(pid_t pid);

// The Xvfb process serving `display` (":N"), found by its command line.
std::optional<pid_t> XvfbServing(const std::string& display);

}  // namespace zavro::bench
