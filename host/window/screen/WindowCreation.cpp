#include "host/window/screen/WindowCreation.h"

#include <SDL.h>

#include <cstdint>
#include <cstdlib>

#include "host/window/screen/SdlFailure.h"
#include "host/window/screen/WindowFit.h"
#include "host/window/screen/WindowTitle.h"

namespace zavro {

// Wayland is tried only in a desktop that can have it; without XDG_RUNTIME_DIR its library
// complains on the terminal.
SdlVideo::SdlVideo() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, std::getenv("XDG_RUNTIME_DIR") != nullptr ? "x11,wayland,KMSDRM" : "x11,KMSDRM");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) < 0) ThrowSdlFailure("cannot open a window: no display found");
}

SdlVideo::~SdlVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

void SdlWindowDeleter::operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }

void SdlCursorDeleter::operator()(SDL_Cursor* cursor) const { SDL_FreeCursor(cursor); }

SdlCursorHandle CreateHandCursor() { return SdlCursorHandle(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND)); }

// Shown once it has its size, place and icon, so it never flashes up elsewhere first; nothing
// is drawn until the show's first frame: a blank picture first would only hold it up.
SdlWindowHandle CreateHiddenWindow() {
    SdlWindowHandle window(SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                            kPictureUnit.width, kPictureUnit.height,
                                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN));
    if (!window) ThrowSdlFailure("cannot open a window");
    return window;
}

void SetWindowIcon(SDL_Window& window, const WindowIcon& icon) {
    // The pixels stay the caller's; SDL copies them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(icon.pixels.data()), icon.side,
                                                              icon.side, 32, icon.side * 4, SDL_PIXELFORMAT_RGB888);
    if (surface == nullptr) ThrowSdlFailure("cannot make the window's icon");
    SDL_SetWindowIcon(&window, surface);
    SDL_FreeSurface(surface);
}

}  // namespace zavro
