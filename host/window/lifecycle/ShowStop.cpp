/*
 * Ends the show from the window's side: it requests a stop, waits up to kStopLimit for the show
 * thread, and otherwise says the fault and exits at once.
 */
#include "host/window/lifecycle/ShowStop.h"

#include <chrono>
#include <string>

#include "host/messages/ProgramMessages.h"
#include "host/window/lifecycle/ImmediateExit.h"

namespace zavro {
namespace {

constexpr std::chrono::milliseconds kStopLimit{100};

// Rethrows the stored exception only to read its message; anything not derived from std::exception
// reads as "unknown error".
std::string WhatOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& known) {
        return known.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

void StopShow(ShowInbox& inbox, ShowThread& showThread, SdlAudioOutput& audio, int exitCodeIfStuck,
              const std::exception_ptr& fault) {
    inbox.RequestStop();
    if (showThread.WaitForEnd(kStopLimit)) return;
    if (fault) Say(WhatOf(fault));
    ExitAtOnce(audio, "the show did not stop in time; ending anyway", exitCodeIfStuck);
}

}  // namespace zavro
