/*
 * Opens the palette inspector's own window beside the show's window and draws RGB images of the
 * panel into it. The constructor first works out a placement from the usable bounds of the show
 * window's display and from that window's position and size. It then sizes the new window with
 * LayOutPanel at the placement's scale. Show wraps each image in a temporary surface, blits it
 * onto the window surface and presents it.
 */
#include "host/window/director/PaletteWindow.h"

#include <SDL.h>

#include <memory>

#include "host/inspector/PanelLayout.h"
#include "host/window/screen/SdlFailure.h"

namespace zavro {
namespace {

// Lets a std::unique_ptr free an SDL_Surface with SDL_FreeSurface rather than delete.
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

// Where the desktop has no usable area to tell, the window manager places the window.
PanelPlacement PlaceBeside(SDL_Window& show, std::size_t historyCapacity) {
    SDL_Rect desktop{};
    const int display = SDL_GetWindowDisplayIndex(&show);
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &desktop) != 0) {
        // In this case the panel is drawn at scale 1.
        return {1, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED};
    }
    // The show window's rectangle in desktop coordinates, which PlacePanel compares with the
    // usable area.
    PictureRect bounds;
    SDL_GetWindowPosition(&show, &bounds.x, &bounds.y);
    SDL_GetWindowSize(&show, &bounds.width, &bounds.height);
    return PlacePanel({desktop.x, desktop.y, desktop.w, desktop.h}, bounds, historyCapacity);
}

}  // namespace

PaletteWindow::PaletteWindow(SDL_Window& show, std::size_t historyCapacity)
    : placement_(PlaceBeside(show, historyCapacity)) {
    // placement_ is declared before window_ and id_, so its scale is already set when the layout
    // is computed here.
    const PanelLayout layout = LayOutPanel(placement_.scale, historyCapacity);
    // Flags 0 leave the window not resizable, so it keeps the layout's size.
    window_.reset(SDL_CreateWindow(kPaletteWindowTitle, placement_.x, placement_.y, layout.width, layout.height, 0));
    if (!window_) ThrowSdlFailure("cannot open the palette inspector's window");
    // Kept so that events carrying this id can be told apart from the show window's.
    id_ = SDL_GetWindowID(window_.get());
}

void PaletteWindow::Show(const RgbImage& image) {
    SDL_Surface* target = SDL_GetWindowSurface(window_.get());
    if (target == nullptr) ThrowSdlFailure("cannot draw the palette inspector");
    // The pixels stay the image's; the surface only looks at them.
    const std::unique_ptr<SDL_Surface, SurfaceDeleter> source(
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.pixels.data()), image.width, image.height,
                                           24, image.width * 3, SDL_PIXELFORMAT_RGB24));
    // The source surface was described with a pitch of width × 3 bytes, which is packed 24-bit
    // rows with no padding; for example, 200 pixels wide gives 600 bytes a row.
    if (!source) ThrowSdlFailure("cannot draw the palette inspector");
    // The blit converts RGB24 to the window surface's format; null rectangles copy the whole image
    // to the top-left corner, and SDL clips whatever falls outside.
    CheckSdlStatus(SDL_BlitSurface(source.get(), nullptr, target, nullptr), "cannot draw the palette inspector");
    // Nothing of the blit appears until the window surface is updated.
    CheckSdlStatus(SDL_UpdateWindowSurface(window_.get()), "cannot show the palette inspector");
}

}  // namespace zavro
