#pragma once

// How the user asked for the window host to start: the window, the sound's level, and keys
// that are in the key buffer before the show starts.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/director/SceneList.h"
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

// The director's cut: the show replayed to any retrace, held there or played on from there.
struct DirectorCut {
    // Where it starts, paused.
    std::int64_t at = 0;
    // The title menu's key, pressed ahead in every replay.
    std::string titleKey = "1";
    // The time of day at retrace 0, in hundredths of a second since midnight, the same for
    // every replay: a retrace then shows the same frame however it was reached.
    std::int32_t startTime = 0;
    // The scenes a run with the title key shows, in order.
    std::vector<SceneSpan> scenes;
};

struct WindowOptions {
    bool fullscreen = false;
    // The window's inner size; without it, the host fits the window to the desktop.
    std::optional<PixelSize> windowSize;
    // Keys pressed before the show starts, in order, as the show's key buffer holds them.
    std::vector<std::string> keysPressedEarly;
    // The sound's level, 0 (silent) to 100 (as the show makes it).
    int volumePercent = 100;
    bool muted = false;
    std::optional<WindowIcon> icon;
    Scaling scaling = Scaling::Sharp;
    // Without it, the show plays through once as on the PC.
    std::optional<DirectorCut> director = std::nullopt;
};

}  // namespace zavro
