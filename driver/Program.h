#pragma once

#include <string>

#include "host/Host.h"

namespace zavro {

struct ProgramResult {
    int exitCode = 0;
    // Why the host ended the run early, or empty when the show ended by itself.
    std::string hostStopReason;
};

// Runs the show from the program's start to its end on `host`: the whole life of the
// program. All of the show's state starts from zero.
ProgramResult RunProgram(Host& host);

// All of the show's state as at program start, for a host that is bound already.
void ResetProgramState();

}  // namespace zavro
