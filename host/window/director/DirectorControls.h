#pragma once

// The director's keys on the window's thread: play and pause, the moves along the show's
// timeline, each a seek the show thread replays to, the speeds, the index view and the palette
// inspector.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "host/director/DirectorMoves.h"
#include "host/window/director/DirectorCut.h"
#include "host/window/director/PaletteView.h"
#include "host/window/input/KeyMapping.h"
#include "host/window/input/WindowCommands.h"
#include "host/window/screen/WindowScreen.h"
#include "host/window/show/RetracePacer.h"
#include "host/window/show/ShowInbox.h"
#include "port/Frame.h"

namespace zavro {

// The director's keys that change the window rather than where the show stands.
enum class DirectorSwitch { PlayPause, IndexView, Palette };

// The director's key that saves the GIF of the scene on show.
struct SaveSceneGif {
    bool operator==(const SaveSceneGif&) const = default;
};

// What a key does in the director's cut: nothing, a move along the show, a switch, or the
// scene's GIF saved.
using DirectorCommand = std::variant<std::monostate, DirectorMove, DirectorSwitch, SaveSceneGif>;

// Space plays and pauses; Right and Left move a frame while paused, five seconds while
// playing; Page Down and Page Up go to the next scene's start and the previous one's; Home to
// the show's start; X shows the picture in the index view's false colours, or again in the
// DAC's; I opens the palette inspector, or closes it; [ and ] halve and double the speed, from
// 1 down to 1/8, the music slowed with the show at its own pitch; G saves the GIF of the scene
// on show into the pictures folder. In the director's cut these keys are not the show's.
DirectorCommand DirectorCommandFor(const KeyPress& press);

class DirectorControls {
public:
    // The cut's timeline is where the moves go; seeks go through `inbox`; `pacer` tells where
    // the show stands; `commands` pause; `palette` is the inspector. All must outlive this
    // object.
    DirectorControls(const DirectorCut& cut, ShowInbox& inbox, const RetracePacer& pacer, WindowCommands& commands,
                     PaletteView& palette)
        : cut_(cut), inbox_(inbox), pacer_(pacer), commands_(commands), palette_(palette) {}

    // Carries out `command` on `screen`, whose frame on show is `shown` (null before the first).
    void Carry(const DirectorCommand& command, WindowScreen& screen, const Frame* shown);

    // The retrace the show stands at, or is on its way to.
    std::int64_t Position();
    // Where the show stands, for the title: "Chomping disc, 1:25.23 (retrace 5966)".
    std::string Whereabouts();

private:
    void Switch(DirectorSwitch toggle, WindowScreen& screen, const Frame* shown);
    void Move(DirectorMove move, WindowScreen& screen);
    // Asks the show thread for the GIF of the scene at Position(), and to come back there.
    void AskForSceneGif();

    const DirectorCut& cut_;
    ShowInbox& inbox_;
    const RetracePacer& pacer_;
    WindowCommands& commands_;
    PaletteView& palette_;
    // The retrace last sought, which the show is on its way to until a replay to it shows a
    // frame.
    std::optional<std::int64_t> sought_;
    bool indexView_ = false;
};

}  // namespace zavro
