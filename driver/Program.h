#pragma once

#include <string>

#include "port/Host.h"

namespace zavro {

struct ProgramResult {
    int exitCode = 0;
    // Why the host ended the run early, or empty when the show ended by itself.
    std::string hostStopReason;
};

// Runs the show from the program's start to its end on `host`: the whole life of the
// program, from a fresh ShowRun.
ProgramResult RunProgram(Host& host);

}  // namespace zavro
