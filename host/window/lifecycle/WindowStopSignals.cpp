/*
 * Routes each stop signal to an immediate exit while the window opens, and to a flag and a wake-up
 * after.
 */
#include "host/window/lifecycle/WindowStopSignals.h"

#include <cstdlib>

#include "port/Host.h"

namespace zavro {

WindowStopSignals::WindowStopSignals(const WindowOpening& opening, const WindowThreadWaker& waker)
    : signals_([this, &opening, &waker] {
          // std::_Exit runs no destructors or atexit handlers.
          if (opening.InProgress()) std::_Exit(kInterruptedExitCode);
          received_.store(true);
          waker.Wake();
      }) {}

}  // namespace zavro
