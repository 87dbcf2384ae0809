#pragma once

// What each of the window's events means: the user ending the program, a redraw, keys for the
// show or the window's own commands, the pointer moving or clicking, the sound device going away.

#include "host/audio/SdlAudioOutput.h"
#include "host/window/director/WindowDirector.h"
#include "host/window/input/KeyMapping.h"
#include "host/window/input/RestingPointer.h"
#include "host/window/input/TitleMenuPointer.h"
#include "host/window/input/WindowCommands.h"
#include "host/window/screen/WindowScreen.h"
#include "host/window/show/ShowInbox.h"
#include "port/Frame.h"

union SDL_Event;

namespace zavro {

// How the user ended the program from the window, if they did.
enum class UserEnd { None, Closed, Interrupted };

class WindowEvents {
public:
    // Keys go to the show through `inbox`; `audio` is closed when its device goes away. With
    // `director`, the director's cut's, the director's keys are its and no key is the show's:
    // every replay then meets the same keys; its inspector's window's events are its own and the
    // pointer over the picture is told to it. Without it, `titleMenu` takes the mouse over the
    // title's menu (null: nothing takes the mouse). All must outlive this object.
    WindowEvents(ShowInbox& inbox, SdlAudioOutput& audio, WindowCommands& commands, RestingPointer& pointer,
                 WindowDirector* director = nullptr, TitleMenuPointer* titleMenu = nullptr)
        : inbox_(inbox),
          audio_(audio),
          commands_(commands),
          pointer_(pointer),
          director_(director),
          titleMenu_(director == nullptr ? titleMenu : nullptr) {}

    // Handles `event` for `screen`, whose frame on show is `shown` (null before the first);
    // sets `redraw` when the window needs its picture again. Returns how the user ended the
    // program, if the event does.
    UserEnd Handle(const SDL_Event& event, WindowScreen& screen, const Frame* shown, bool& redraw);

private:
    UserEnd HandleKey(const KeyPress& press, WindowScreen& screen, const Frame* shown);

    ShowInbox& inbox_;
    SdlAudioOutput& audio_;
    WindowCommands& commands_;
    RestingPointer& pointer_;
    WindowDirector* director_;
    TitleMenuPointer* titleMenu_;
    // Whether the text that the last press types belongs to a key the window kept.
    bool textIsWindowKey_ = false;
};

}  // namespace zavro
