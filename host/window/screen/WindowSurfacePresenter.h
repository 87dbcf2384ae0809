#pragma once

// The picture painted straight into the window's own surface, for a machine without a GPU: each
// window pixel written once, and of a graphics frame that changed some rows of its picture,
// only the rows those reach are painted and sent to the display.

#include <cstdint>
#include <optional>
#include <vector>

#include "host/present/PictureFit.h"
#include "host/present/PicturePainter.h"
#include "host/window/screen/PicturePresenter.h"
#include "host/window/screen/ScreenOptions.h"

struct SDL_Window;

namespace zavro {

// Has SDL give window surfaces straight from the display server, not through a renderer: call
// it before opening the window a WindowSurfacePresenter paints on.
void UseWindowSurfacesWithoutRenderer();

class WindowSurfacePresenter final : public PicturePresenter {
public:
    // `window` must outlive the presenter.
    WindowSurfacePresenter(SDL_Window& window, Scaling scaling) : window_(window), scaling_(scaling) {}

    void PresentNew(const Frame& frame, const std::optional<PictureRows>& changed) override;
    void PresentAgain(const Frame* frame) override;
    void UseColors(const ColorTable* colors) override { painter_.UseColors(colors); }
    void ForgetPainted() override { paintedSurface_ = nullptr; }

private:
    bool PresentRows(const Frame& frame, const PictureRows& rows);

    SDL_Window& window_;
    Scaling scaling_;
    PicturePainter painter_;
    // The picture in the window's own pixel layout, for a display of another layout than
    // 0x00RRGGBB.
    std::vector<std::uint32_t> converted_;
    // The window surface, and its size, that holds the picture of the frame last presented as
    // painted straight into it; null when none does.
    const void* paintedSurface_ = nullptr;
    PixelSize paintedSize_;
};

}  // namespace zavro
