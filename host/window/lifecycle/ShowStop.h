#pragma once

// The window's side of ending the show: ask, wait a little, and leave a stuck show behind.

#include <exception>

#include "host/audio/SdlAudioOutput.h"
#include "host/window/show/ShowInbox.h"
#include "host/window/show/ShowThread.h"

namespace zavro {

// Asks the show to stop and waits for it. The show hears a stop request at every retrace, key
// poll and pixel drawn; one still running 100 ms later is stuck where no request reaches it:
// the program then ends at once with `exitCodeIfStuck`, the sound silenced, after saying the
// window's `fault` if there is one.
void StopShow(ShowInbox& inbox, ShowThread& showThread, SdlAudioOutput& audio, int exitCodeIfStuck,
              const std::exception_ptr& fault = nullptr);

}  // namespace zavro
