/*
 * Turns SDL failures into std::runtime_error, adding SDL_GetError's text after a colon only when
 * that text is non-empty.
 */
#include "host/window/screen/SdlFailure.h"

#include <SDL.h>

#include <stdexcept>

namespace zavro {

void ThrowSdlFailure(const std::string& what) {
    const std::string reason = SDL_GetError();
    throw std::runtime_error(reason.empty() ? what : what + ": " + reason);
}

void CheckSdlStatus(int status, const char* what) {
    if (status < 0) ThrowSdlFailure(what);
}

}  // namespace zavro
