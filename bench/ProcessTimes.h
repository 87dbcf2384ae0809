#pragma once

// CPU time, of this program, of one of its threads and of other processes, for benchmarks that
// set a program's figures beside those of the X server it draws through.

#include <sys/types.h>

#include <optional>

namespace zavro::bench {

// utime + stime of this whole program so far, in seconds.
double OwnCpuSeconds();

// The CPU time of the calling thread so far, in seconds.
double ThreadCpuSeconds();

// utime + stime of a running process, in seconds; nothing without a process or once it has gone.
std::optional<double> ProcessCpuSeconds(std::optional<pid_t> pid);

// The Xvfb process serving $DISPLAY, found by its command line; nothing for another X server.
std::optional<pid_t> XvfbServingDisplay();

}  // namespace zavro::bench
