#pragma once

// What the window's own keys do (see WindowCommandFor): full screen, pause, mute, screenshot
// and recording, each said in the window's title while it lasts.

#include <chrono>
#include <functional>
#include <string>

#include "host/audio/WindowAudio.h"
#include "host/window/input/KeyMapping.h"
#include "host/window/show/ShowInbox.h"
#include "host/window/capture/WindowRecording.h"
#include "host/window/screen/WindowScreen.h"
#include "host/window/capture/WindowScreenshots.h"
#include "port/Frame.h"

namespace zavro {

class WindowCommands {
public:
    // Pauses the show through `inbox` and its sound through `audio`, which starts `muted` or
    // not; records through `recording` and takes screenshots through `screenshots`. All must
    // outlive this object.
    WindowCommands(ShowInbox& inbox, WindowAudio& audio, WindowRecording& recording, WindowScreenshots& screenshots,
                   bool muted)
        : inbox_(inbox), audio_(audio), recording_(recording), screenshots_(screenshots), muted_(muted) {}

    // Carries out `command` on `screen`, whose frame on show is `shown` (null before the
    // first). Quit, and the presses that are no command or the repeat of one, do nothing here.
    void Carry(WindowCommand command, WindowScreen& screen, const Frame* shown);
    // The show is held from its start, as the director's cut starts; call it before the show
    // starts.
    void StartPaused();
    bool Paused() const { return paused_; }
    // The director's cut says in the title where the show stands, as `whereabouts` tells it,
    // and says it again as it changes, a few times a second at most.
    void SayWhereabouts(std::function<std::string()> whereabouts) { whereabouts_ = std::move(whereabouts); }
    // Says in `screen`'s title what state the show is in.
    void ShowStateInTitle(WindowScreen& screen);
    // Call it now and then: a recording that stopped by itself leaves the title too, the
    // screenshots saved are let go of, and the director's whereabouts are said again.
    void Poll(WindowScreen& screen);

private:
    ShowInbox& inbox_;
    WindowAudio& audio_;
    WindowRecording& recording_;
    WindowScreenshots& screenshots_;
    bool paused_ = false;
    bool muted_;
    std::function<std::string()> whereabouts_;
    std::string title_;
    std::chrono::steady_clock::time_point titleSaidAt_;
};

}  // namespace zavro
