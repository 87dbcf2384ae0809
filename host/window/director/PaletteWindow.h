#pragma once

// The palette panel's own window beside the show's: not resizable, the panel drawn into it at
// the scale it was opened with, so its 8 x 8 text stays sharp and the show's picture keeps all
// of its window.

#include <cstddef>
#include <cstdint>

#include "host/inspector/PanelPlacement.h"
#include "host/present/RgbImage.h"
#include "host/window/screen/WindowCreation.h"

namespace zavro {

// The palette window's title.
inline constexpr const char* kPaletteWindowTitle = "ZAVRO: Palette inspector";

class PaletteWindow {
public:
    // Opens a window for the panel with a strip of `historyCapacity` retraces, placed beside
    // `show` as PlacePanel says, and shows it; throws std::runtime_error when it cannot be
    // opened.
    PaletteWindow(SDL_Window& show, std::size_t historyCapacity);

    // SDL's id of the window, which its events carry.
    std::uint32_t Id() const { return id_; }
    // The scale the panel is drawn at.
    int Scale() const { return placement_.scale; }

    // Shows `image`, the panel at Scale().
    void Show(const RgbImage& image);

private:
    PanelPlacement placement_;
    SdlWindowHandle window_;
    std::uint32_t id_ = 0;
};

}  // namespace zavro
