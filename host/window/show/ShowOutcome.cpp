#include "host/window/show/ShowOutcome.h"

#include <SDL.h>

namespace zavro {

void ShowOutcome::Run(const std::function<int(Host&)>& show, Host& host) {
    try {
        exitCode_ = show(host);
    } catch (const HostStop& stop) {
        exitCode_ = stop.exitCode;
    } catch (...) {
        error_ = std::current_exception();
    }
    // What SDL keeps for this thread, such as the reason a sound device would not open:
    // SDL frees it by itself only for the threads it started.
    SDL_TLSCleanup();
}

}  // namespace zavro
