#pragma once

// How the user asked for the show's window to look: its size, full screen or not, its icon and
// how the picture is scaled into it.

#include <cstdint>
#include <optional>
#include <span>

#include "host/present/PictureFit.h"

namespace zavro {

struct PixelSize {
    int width = 0;
    int height = 0;

    bool operator==(const PixelSize&) const = default;
};

// A square picture for the window system to show with the window: side x side pixels, each
// 0x00RRGGBB, row after row.
struct WindowIcon {
    int side = 0;
    std::span<const std::uint32_t> pixels;
};

struct ScreenOptions {
    bool fullscreen = false;
    // The window's inner size; without it, the host fits the window to the desktop.
    std::optional<PixelSize> windowSize;
    std::optional<WindowIcon> icon;
    Scaling scaling = Scaling::Sharp;
};

}  // namespace zavro
