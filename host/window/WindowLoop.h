#pragma once

// The window's thread while the show runs: waits for events and wake-ups, handles the events,
// and shows the newest frame the show handed over.

#include "host/window/FrameMailbox.h"
#include "host/window/PaletteView.h"
#include "host/window/RestingPointer.h"
#include "host/window/ShowThread.h"
#include "host/window/WindowCommands.h"
#include "host/window/WindowEvents.h"
#include "host/window/WindowScreen.h"
#include "host/window/WindowStopSignals.h"
#include "host/window/WindowThreadWaker.h"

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
        // The director's palette inspector, drawn again with every frame; null without.
        PaletteView* palette = nullptr;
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
