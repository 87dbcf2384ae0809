#pragma once

// How the show ended on its thread: the status it returned, or the stop it was unwound by, or
// the error it failed with, kept for the window's thread to read once the thread has ended.

#include <exception>
#include <functional>

#include "port/Host.h"

namespace zavro {

class ShowOutcome {
public:
    // Runs `show` on `host` and keeps how it ended; throws nothing. Call it on the show's thread.
    void Run(const std::function<int(Host&)>& show, Host& host);

    int ExitCode() const { return exitCode_; }
    // Null when the show did not fail.
    const std::exception_ptr& Error() const { return error_; }

private:
    int exitCode_ = 0;
    std::exception_ptr error_;
};

}  // namespace zavro
