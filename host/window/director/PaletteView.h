#pragma once

// The director's palette inspector on the window's thread: the panel of the frame on show in a
// window of its own, with the DAC's trail, and the pixel under the mouse pointer in the
// show's window told and its entry outlined.

#include <memory>
#include <optional>
#include <stdexcept>

#include "host/inspector/DacHistory.h"
#include "host/inspector/PointerProbe.h"
#include "host/present/PictureFit.h"
#include "host/present/RgbImage.h"
#include "host/window/director/DacTrail.h"
#include "host/window/director/PaletteWindow.h"
#include "host/window/screen/WindowScreen.h"

union SDL_Event;

namespace zavro {

// A point of a window, in SDL's window coordinates.
struct WindowPoint {
    int x = 0;
    int y = 0;
    bool operator==(const WindowPoint&) const = default;
};

class PaletteView {
public:
    // The strip shows `trail`, which must outlive this object.
    explicit PaletteView(const DacTrail& trail) : trail_(trail), history_(trail.Capacity()) {}

    // Opens the panel's window beside `screen`'s, showing its frame, or closes it.
    void Toggle(WindowScreen& screen);

    // Handles `event` if it is the panel window's; returns whether it was.
    bool Handle(const SDL_Event& event, const WindowScreen& screen);
    // The mouse pointer is at (x, y) of `screen`'s window, or has left it (nothing).
    void PointerAt(const WindowScreen& screen, std::optional<WindowPoint> point);

    // Draws the panel again for the frame `screen` shows now: call it whenever that changes.
    void Refresh(const WindowScreen& screen);

private:
    std::optional<PointerProbe> ProbeOf(const WindowScreen& screen) const;
    // Closes the window after `error`, which it says on standard error.
    void Close(const std::runtime_error& error);

    const DacTrail& trail_;
    std::optional<PaletteWindow> window_;
    // Where the pointer is in the show's window: the pixel under it follows the frame on show.
    std::optional<WindowPoint> pointer_;
    // What the panel on show says of the pixel under the pointer.
    std::optional<PointerProbe> shownProbe_;
    DacHistory history_;
    RgbImage image_;
};

}  // namespace zavro
