#pragma once

// The window's thread while the show runs: waits for events and wake-ups, handles the events,
// and shows the newest frame the show handed over.

#include "host/window/WindowEvents.h"
#include "host/window/director/WindowDirector.h"
#include "host/window/input/RestingPointer.h"
#include "host/window/input/TitleMenuPointer.h"
#include "host/window/input/WindowCommands.h"
#include "host/window/lifecycle/WindowStopSignals.h"
#include "host/window/screen/WindowScreen.h"
#include "host/window/show/FrameMailbox.h"
#include "host/window/show/ShowThread.h"
#include "host/window/wakeup/WindowThreadWaker.h"

namespace zavro {

class WindowLoop {
public:
    // All must outlive the loop.
    struct Parts {
        WindowScreen& screen;
        const WindowThreadWaker& waker;
        FrameMailbox& mailbox;
        WindowEvents& events;
        WindowCommands& commands;
        RestingPointer& pointer;
        // The director's cut, told of every frame shown; null without.
        WindowDirector* director = nullptr;
        // The title's menu under the mouse, which keeps the pointer in sight over its lines;
        // null where nothing does.
        TitleMenuPointer* titleMenu = nullptr;
    };

    explicit WindowLoop(const Parts& parts) : parts_(parts) {}

    // Runs the window until `showThread`'s show ends, a stop signal comes (Interrupted) or the
    // user ends the program; returns how the user did.
    UserEnd Run(const ShowThread& showThread, const WindowStopSignals& stopSignals);

private:
    Parts parts_;
    // The frame last shown, the mailbox's until it hands over a newer one.
    const Frame* shown_ = nullptr;
};

}  // namespace zavro
