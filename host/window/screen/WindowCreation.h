#pragma once

// SDL's video and the bare window: opened on a display the user can see, hidden until it has
// its size, place and icon.

#include <memory>

#include "host/window/screen/ScreenOptions.h"

struct SDL_Cursor;
struct SDL_Window;

namespace zavro {

// SDL's video, up while the object lives. Only the drivers that show a window are tried:
// without a display SDL would fall back to one that draws into memory, and the show would play
// unseen.
class SdlVideo {
public:
    // Throws std::runtime_error when there is no display.
    SdlVideo();
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
};

struct SdlWindowDeleter {
    void operator()(SDL_Window* window) const;
};
using SdlWindowHandle = std::unique_ptr<SDL_Window, SdlWindowDeleter>;

struct SdlCursorDeleter {
    void operator()(SDL_Cursor* cursor) const;
};
using SdlCursorHandle = std::unique_ptr<SDL_Cursor, SdlCursorDeleter>;

// The system's pointing hand, for what a click chooses; null when the system has none.
SdlCursorHandle CreateHandCursor();

// A resizable window of kPictureUnit's size, centred and hidden, titled kWindowTitle; throws
// std::runtime_error when it cannot be opened.
SdlWindowHandle CreateHiddenWindow();

// Throws std::runtime_error when SDL cannot take the icon.
void SetWindowIcon(SDL_Window& window, const WindowIcon& icon);

}  // namespace zavro
