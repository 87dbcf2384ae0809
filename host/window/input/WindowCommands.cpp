/*
 * Carries out the window's commands and keeps the title in step with them. Pause and mute change
 * state in the inbox and the audio. ShowStateInTitle then rebuilds the title from the slowdown,
 * recording, pause and mute state. Poll says the title again when a recording stopped by itself,
 * or every 200 ms while whereabouts are set, and lets go of saved screenshots.
 */
#include "host/window/input/WindowCommands.h"

#include "host/window/screen/WindowTitle.h"

namespace zavro {

void WindowCommands::Carry(WindowCommand command, WindowScreen& screen, const Frame* shown) {
    switch (command) {
        case WindowCommand::ToggleFullscreen: screen.ToggleFullscreen(); return;
        case WindowCommand::TogglePause:
            paused_ = !paused_;
            inbox_.SetPaused(paused_);
            audio_.SetPaused(paused_);
            ShowStateInTitle(screen);
            return;
        case WindowCommand::ToggleMute:
            // muted_ takes the audio's answer rather than flipping by itself, so the title matches
            // the sound.
            muted_ = audio_.ToggleMute();
            ShowStateInTitle(screen);
            return;
        case WindowCommand::Screenshot:
            // Before the first frame there is nothing to capture.
            if (shown != nullptr) screenshots_.Take(*shown);
            return;
        case WindowCommand::ToggleRecording:
            recording_.Toggle();
            ShowStateInTitle(screen);
            return;
        case WindowCommand::Quit:
        case WindowCommand::Ignore:
        case WindowCommand::None: return;
    }
}

namespace {

// How often the director's whereabouts are said again at most: the title's text is read, not
// watched, and a window system may redraw the whole title bar for each change.
constexpr std::chrono::milliseconds kWhereaboutsEvery{200};

}  // namespace

void WindowCommands::StartPaused() {
    // The title is not updated here; it is said later, by Poll or by a command.
    paused_ = true;
    inbox_.SetPaused(true);
    audio_.SetPaused(true);
}

void WindowCommands::ShowStateInTitle(WindowScreen& screen) {
    const ShowState state{
        .slowdown = inbox_.Slowdown(), .recording = recording_.Recording(), .paused = paused_, .muted = muted_};
    std::string title = whereabouts_ ? DirectorTitle(whereabouts_(), state) : WindowTitle(state);
    // Stamped even when the text is unchanged, so Poll's 200 ms wait restarts at each saying.
    titleSaidAt_ = std::chrono::steady_clock::now();
    if (title == title_) return;
    title_ = std::move(title);
    screen.SetTitle(title_);
}

void WindowCommands::Poll(WindowScreen& screen) {
    if (recording_.Poll() || (whereabouts_ && std::chrono::steady_clock::now() - titleSaidAt_ >= kWhereaboutsEvery)) {
        ShowStateInTitle(screen);
    }
    // Called on every poll, whether or not the title changed.
    screenshots_.LetGoOfSaved();
}

}  // namespace zavro
