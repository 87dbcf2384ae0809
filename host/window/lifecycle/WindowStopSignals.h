#pragma once

// Ctrl+C, SIGTERM and SIGHUP for the window host. While the window opens there is no sound to
// stop in order, and opening can take a good part of a second: a stop signal then ends the
// program there and then, with status 130. Once the window is open, a signal is noted for the
// window's loop, which is woken to end the run.

#include <atomic>

#include "host/desktop/StopSignals.h"
#include "host/window/lifecycle/WindowOpening.h"
#include "host/window/wakeup/WindowThreadWaker.h"

namespace zavro {

class WindowStopSignals {
public:
    // Catches the signals from now on (see StopSignals). `opening` and `waker` must outlive
    // this object.
    WindowStopSignals(const WindowOpening& opening, const WindowThreadWaker& waker);

    // Whether a stop signal came since the window opened.
    bool Received() const { return received_.load(); }

private:
    // Set on the signals' own thread.
    std::atomic<bool> received_{false};
    StopSignals signals_;
};

}  // namespace zavro
