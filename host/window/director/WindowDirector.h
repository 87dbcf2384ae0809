#pragma once

// The director's cut in the window, in one piece: the replays on the show thread, the DAC's
// trail they keep, and on the window's thread the director's keys and the palette inspector.
// Made before the show starts, it holds the show paused at the cut's first retrace and says
// in the title where the show stands.

#include <cstdint>
#include <functional>
#include <optional>

#include "host/audio/SdlAudioOutput.h"
#include "host/window/director/DacTrail.h"
#include "host/window/director/DirectorControls.h"
#include "host/window/director/DirectorCut.h"
#include "host/window/director/DirectorReplays.h"
#include "host/window/director/PaletteView.h"
#include "host/window/input/KeyMapping.h"
#include "host/window/input/WindowCommands.h"
#include "host/window/screen/WindowScreen.h"
#include "host/window/show/RetracePacer.h"
#include "host/window/show/ShowInbox.h"
#include "port/Frame.h"
#include "port/Host.h"

union SDL_Event;

namespace zavro {

class WindowDirector {
public:
    // Replays go through `pacer` and `audio`, seeks through `inbox`; `commands` pause and
    // title. All must outlive this object.
    WindowDirector(const DirectorCut& cut, ShowInbox& inbox, RetracePacer& pacer, SdlAudioOutput& audio,
                   WindowCommands& commands);
    WindowDirector(const WindowDirector&) = delete;
    WindowDirector& operator=(const WindowDirector&) = delete;

    // The show thread: runs `show` on `host` as DirectorReplays::Run does.
    int Run(const std::function<int(Host&)>& show, Host& host) { return replays_.Run(show, host); }
    // The show thread: the time of day at retrace 0 of the run under way.
    std::int32_t StartTime() const { return replays_.StartTime(); }

    // The window's thread. Handles `event` if it is the inspector window's; returns whether it
    // was.
    bool Handle(const SDL_Event& event, const WindowScreen& screen) { return palette_.Handle(event, screen); }
    // Carries out what `press` means in the director's cut on `screen`, whose frame on show is
    // `shown` (null before the first).
    void Carry(const KeyPress& press, WindowScreen& screen, const Frame* shown) {
        controls_.Carry(DirectorCommandFor(press), screen, shown);
    }
    // The mouse pointer is at a point of `screen`'s window, or has left it (nothing).
    void PointerAt(const WindowScreen& screen, std::optional<WindowPoint> point) { palette_.PointerAt(screen, point); }
    // `screen` shows a new frame.
    void FrameShown(const WindowScreen& screen) { palette_.Refresh(screen); }

private:
    DacTrail trail_;
    DirectorReplays replays_;
    PaletteView palette_;
    DirectorControls controls_;
};

}  // namespace zavro
