/*
 * Brings SDL's events subsystem up and down with SdlEvents, and shuts all of SDL down when
 * SdlLibrary goes.
 */
#include "host/window/lifecycle/SdlLifetime.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

namespace zavro {

SdlLibrary::~SdlLibrary() { SDL_Quit(); }

SdlEvents::SdlEvents() {
    // Set before the subsystem starts.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) < 0) {
        throw std::runtime_error(std::string("cannot set up the window's events: ") + SDL_GetError());
    }
}

SdlEvents::~SdlEvents() { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

}  // namespace zavro
