/*
 * Carries out the window's own commands and keeps the paused and muted state that the title shows
 * beside the recording's state. Every change the title shows rewrites the title, and Poll does the
 * same when the recording reports a change.
 */
#include "host/window/WindowCommands.h"

#include "host/window/WindowTitle.h"

namespace zavro {

void WindowCommands::Carry(WindowCommand command, WindowScreen& screen, const Frame* shown) {
    switch (command) {
        case WindowCommand::ToggleFullscreen: screen.ToggleFullscreen(); return;
        // The show's inbox and the sound are paused and resumed together.
        case WindowCommand::TogglePause:
            paused_ = !paused_;
            inbox_.SetPaused(paused_);
            audio_.SetPaused(paused_);
            ShowStateInTitle(screen);
            return;
        case WindowCommand::ToggleMute:
            // Muted is taken from the audio's answer rather than flipped here, so the title
            // matches the audio.
            muted_ = audio_.ToggleMute();
            ShowStateInTitle(screen);
            return;
        case WindowCommand::Screenshot:
            if (shown != nullptr) screenshots_.Take(*shown);
            return;
        case WindowCommand::ToggleRecording:
            recording_.Toggle();
            ShowStateInTitle(screen);
            return;
        // HandleKey returns before calling Carry on Quit, so these three do nothing here.
        case WindowCommand::Quit:
        case WindowCommand::Ignore:
        case WindowCommand::None: return;
    }
}

void WindowCommands::ShowStateInTitle(WindowScreen& screen) const {
    screen.SetTitle(WindowTitle({.recording = recording_.Recording(), .paused = paused_, .muted = muted_}));
}

void WindowCommands::Poll(WindowScreen& screen) {
    if (recording_.Poll()) ShowStateInTitle(screen);
    screenshots_.LetGoOfSaved();
}

}  // namespace zavro
