#include "host/window/WindowHost.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>

#include "host/audio/SdlAudioOutput.h"
#include "host/audio/WindowAudio.h"
#include "host/desktop/StopSignals.h"
#include "host/present/TimeOfDay.h"
#include "host/window/DisplayLoss.h"
#include "host/window/FrameMailbox.h"
#include "host/window/ImmediateExit.h"
#include "host/window/KeyMapping.h"
#include "host/window/RecordingModule.h"
#include "host/window/RetracePacer.h"
#include "host/window/ShowInbox.h"
#include "host/window/ShowThread.h"
#include "host/window/WindowRecording.h"
#include "host/window/WindowScreen.h"
#include "host/window/WindowScreenshot.h"
#include "host/window/WindowWakeup.h"

namespace zavro {
namespace {

// The longest the window's thread sleeps without looking at the show: a bound on how late
// a wake-up that went missing can be noticed, far below what a user would see.
constexpr std::chrono::milliseconds kEventWait{50};

// The show hears a stop request at every retrace, key poll and pixel drawn; one that has not
// ended this long after is stuck where no request reaches it, and the program ends without it.
constexpr std::chrono::milliseconds kStopLimit{100};

// The program's status when the window itself fails.
constexpr int kWindowFaultExitCode = 1;

// How long the mouse pointer stays over the picture after it last moved.
constexpr std::chrono::seconds kPointerRest{1};

// How the user ended the program from the window, if they did.
enum class UserEnd { None, Closed, Interrupted };

// SDL's video and everything else it started stay up exactly as long as the host.
struct SdlLibrary {
    SdlLibrary() = default;
    SdlLibrary(const SdlLibrary&) = delete;
    SdlLibrary& operator=(const SdlLibrary&) = delete;
    ~SdlLibrary() { SDL_Quit(); }
};

// SDL's events come up before the rest of SDL and go down after it, so that a stop signal can
// always be turned into a wake-up of the window. SDL's own catching of Ctrl+C and SIGTERM
// stays off: StopSignals takes those and SIGHUP alike, and wakes the window at once, where
// SDL would only notice at its next look.
struct SdlEvents {
    SdlEvents() {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) < 0) {
            throw std::runtime_error(std::string("cannot set up the window's events: ") + SDL_GetError());
        }
    }
    SdlEvents(const SdlEvents&) = delete;
    SdlEvents& operator=(const SdlEvents&) = delete;
    ~SdlEvents() { SDL_QuitSubSystem(SDL_INIT_EVENTS); }
};

Uint32 RegisterWakeEvent() {
    const Uint32 type = SDL_RegisterEvents(1);
    if (type == static_cast<Uint32>(-1)) throw std::runtime_error("cannot set up the window's events");
    return type;
}

std::string WhatOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& known) {
        return known.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

struct WindowHost::Impl {
    Impl(DataFolder& dataFolder, const WindowOptions& options)
        : data(dataFolder),
          windowOptions(options),
          windowAudio(audio, options.volumePercent, options.muted),
          pacer(inbox, mailbox, [this] { WakeWindow(); }),
          muted(options.muted) {
        // As if typed before the show started: the show finds them in its key buffer.
        for (const std::string& key : options.keysPressedEarly) inbox.PushKey(key);
        pacer.SetRetraceObserver([this](std::int64_t retrace, const FrameSource& shownDisplay) {
            recording.AtRetrace(retrace, shownDisplay);
        });
        audio.SetListener(
            [this](const AudioFormat& format, std::int64_t firstFrame, std::span<const std::int16_t> samples) {
                recording.SoundRendered(format, firstFrame, samples);
            });
    }

    // Opens the window, while the show runs its first retraces.
    void OpenWindow() {
        try {
            screen.emplace(windowOptions);
            waitsOnDisplay.store(screen->WaitsOnDisplay());
            displayLoss.Watch();
            ShowState();
        } catch (...) {
            EndOpening();
            throw;
        }
        EndOpening();
    }

    void EndOpening() {
        {
            const std::lock_guard lock(openingMutex);
            opening.store(false);
        }
        openingEnded.notify_all();
    }

    // SDL's subsystems are set up one at a time: a show that reaches for its sound device
    // while the window is still opening waits for it.
    void AwaitWindowOpened() {
        std::unique_lock lock(openingMutex);
        openingEnded.wait(lock, [this] { return !opening.load(); });
    }

    void WakeWindow() const {
        // Only a wake-up: the loop looks at the mailbox and the show's end itself, so an event
        // that does not fit in a full queue is caught up with at its next timed look.
        wakeup.Wake();
        // A window that waits in SDL needs an event; one that waits on its display and the
        // counter would only find it in the queue and go round once more.
        if (waitsOnDisplay.load(std::memory_order_relaxed)) return;
        SDL_Event event{};
        event.type = wakeEvent;
        SDL_PushEvent(&event);
    }

    void RunShow(const Show& show, Host& host) {
        try {
            exitCode = show(host);
        } catch (const HostStop& stop) {
            exitCode = stop.exitCode;
        } catch (...) {
            showError = std::current_exception();
        }
        // What SDL keeps for this thread, such as the reason a sound device would not open:
        // SDL frees it by itself only for the threads it started.
        SDL_TLSCleanup();
    }

    UserEnd HandleEvent(const SDL_Event& event, bool& redraw) {
        switch (event.type) {
            case SDL_QUIT: return UserEnd::Closed;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) return UserEnd::Closed;
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    redraw = true;
                }
                return UserEnd::None;
            case SDL_KEYDOWN: return HandleKey({event.key.keysym.sym, event.key.keysym.mod, event.key.repeat != 0});
            case SDL_TEXTINPUT:
                // The text of a key the window kept is not the show's.
                if (std::exchange(textIsWindowKey, false)) return UserEnd::None;
                for (std::string& key : ShowKeysForText(event.text.text)) inbox.PushKey(std::move(key));
                return UserEnd::None;
            case SDL_MOUSEMOTION:
                pointerMovedAt = std::chrono::steady_clock::now();
                if (!pointerShown) screen->ShowPointer(true);
                pointerShown = true;
                return UserEnd::None;
            case SDL_AUDIODEVICEREMOVED:
                // The show's music goes on in its own eyes; the user hears why it went quiet.
                if (event.adevice.iscapture == 0 && audio.CloseIfRemoved(event.adevice.which)) {
                    std::cerr << "zavro: the sound device went away; the show goes on without music\n";
                }
                return UserEnd::None;
            default: return UserEnd::None;
        }
    }

    UserEnd HandleKey(const KeyPress& press) {
        const WindowCommand command = WindowCommandFor(press);
        textIsWindowKey = command != WindowCommand::None && PressTypesText(press);
        switch (command) {
            case WindowCommand::Quit: return UserEnd::Interrupted;
            case WindowCommand::ToggleFullscreen: screen->ToggleFullscreen(); return UserEnd::None;
            case WindowCommand::TogglePause:
                paused = !paused;
                inbox.SetPaused(paused);
                windowAudio.SetPaused(paused);
                ShowState();
                return UserEnd::None;
            case WindowCommand::ToggleMute:
                muted = windowAudio.ToggleMute();
                ShowState();
                return UserEnd::None;
            case WindowCommand::Screenshot: SaveScreenshot(); return UserEnd::None;
            case WindowCommand::ToggleRecording:
                recording.Toggle();
                ShowState();
                return UserEnd::None;
            case WindowCommand::Ignore: return UserEnd::None;
            case WindowCommand::None: break;
        }
        if (auto key = ShowKeyForPress(press)) inbox.PushKey(std::move(*key));
        return UserEnd::None;
    }

    void ShowState() {
        std::string state;
        for (const auto& [on, word] :
             {std::pair{recording.Recording(), "recording"}, {paused, "paused"}, {muted, "muted"}}) {
            if (on) state += (state.empty() ? "" : ", ") + std::string(word);
        }
        screen->ShowStateInTitle(state);
    }

    // The pointer goes out of the picture's way once it rests, as in video players.
    void HidePointerAtRest() {
        if (pointerShown && std::chrono::steady_clock::now() - pointerMovedAt >= kPointerRest) {
            screen->ShowPointer(false);
            pointerShown = false;
        }
    }

    // The picture on screen, at the size of the window's picture area; a failure to write it
    // is said and the show goes on.
    void SaveScreenshot() const {
        if (shown != nullptr) zavro::SaveScreenshot(*shown);
    }

    // Runs the window until the show ends or the user ends the program; returns how the user
    // did.
    UserEnd RunWindow(const ShowThread& showThread) {
        while (!showThread.Ended()) {
            if (stopSignalled.load()) return UserEnd::Interrupted;
            bool redraw = false;
            SDL_Event event;
            const bool waited = screen->WaitForInput(wakeup, kEventWait);
            const int got =
                waited ? SDL_PollEvent(&event) : SDL_WaitEventTimeout(&event, static_cast<int>(kEventWait.count()));
            if (got != 0) {
                do {
                    if (const UserEnd end = HandleEvent(event, redraw); end != UserEnd::None) return end;
                } while (SDL_PollEvent(&event) != 0);
            }
            HidePointerAtRest();
            if (recording.Poll()) ShowState();
            screen->FitToFrame();
            if (redraw) screen->PaintWholeNext();
            if (const Frame* frame = mailbox.TakeNewest()) {
                screen->Show(*frame);
                shown = frame;
            } else if (redraw) {
                screen->Present();
            }
        }
        return UserEnd::None;
    }

    // Asks the show to stop and waits for it. A show still running after kStopLimit is left
    // behind: the program ends at once with `exitCodeIfStuck`, after the window's `fault` if
    // there is one.
    void StopShow(ShowThread& showThread, int exitCodeIfStuck, const std::exception_ptr& fault = nullptr) {
        inbox.RequestStop();
        if (showThread.WaitForEnd(kStopLimit)) return;
        if (fault) std::cerr << "zavro: " << WhatOf(fault) << std::endl;
        ExitAtOnce(audio, "the show did not stop in time; ending anyway", exitCodeIfStuck);
    }

    DataFolder& data;
    const WindowOptions windowOptions;
    const FrameSource* display = nullptr;
    // Made before the show starts, so keeping the last display at its end cannot fail.
    std::unique_ptr<Frame> finalDisplay = std::make_unique<Frame>();
    bool finalDisplayKept = false;
    SdlLibrary library;
    SdlEvents events;
    Uint32 wakeEvent = RegisterWakeEvent();
    WindowWakeup wakeup;
    // Whether the window's thread waits on its display connection and `wakeup`, not in SDL.
    std::atomic<bool> waitsOnDisplay{false};
    // Set on the signals' own thread; the window's loop ends the run when it sees it.
    std::atomic<bool> stopSignalled{false};
    // While the window opens there is no sound to stop in order, and opening can take a good
    // part of a second: a stop signal then ends the program there and then.
    std::atomic<bool> opening{true};
    std::mutex openingMutex;
    std::condition_variable openingEnded;
    StopSignals stopSignals{[this] {
        if (opening.load()) std::_Exit(kInterruptedExitCode);
        stopSignalled.store(true);
        WakeWindow();
    }};
    SdlAudioOutput audio;
    WindowAudio windowAudio;
    // Watches from when the window is open until after it has closed.
    DisplayLoss displayLoss{audio};
    std::optional<WindowScreen> screen;
    // Completes its files while the window is still open: with the window destroyed and SDL
    // still up for as long as that takes, the program was seen to end on an X error naming
    // the destroyed window (BadWindow in a SendEvent), before the files were complete.
    WindowRecording recording{std::cerr, RecordingFromModule()};
    ShowInbox inbox;
    FrameMailbox mailbox;
    // The frame last shown, the mailbox's until it hands over a newer one.
    const Frame* shown = nullptr;
    RetracePacer pacer;
    int exitCode = 0;
    std::exception_ptr showError;
    // The window's own state, on its thread.
    bool paused = false;
    bool muted = false;
    bool textIsWindowKey = false;
    bool pointerShown = true;
    std::chrono::steady_clock::time_point pointerMovedAt = std::chrono::steady_clock::now();
};

WindowHost::WindowHost(DataFolder& data, const WindowOptions& options) : impl_(std::make_unique<Impl>(data, options)) {}

WindowHost::~WindowHost() = default;

int WindowHost::Run(const Show& show) {
    Impl& impl = *impl_;
    impl.pacer.Start(RetracePacer::Clock::now());
    ShowThread showThread([&] { impl.RunShow(show, *this); }, [&impl] { impl.WakeWindow(); });
    UserEnd userEnd = UserEnd::None;
    try {
        impl.OpenWindow();
        userEnd = impl.RunWindow(showThread);
    } catch (...) {
        impl.StopShow(showThread, kWindowFaultExitCode, std::current_exception());
        throw;
    }
    if (userEnd != UserEnd::None) impl.StopShow(showThread, kInterruptedExitCode);
    if (impl.showError) std::rethrow_exception(impl.showError);
    // Closing the window is the way out of the program, not an interruption; a show that
    // ended by itself meanwhile keeps its own status.
    if (userEnd == UserEnd::Closed && impl.pacer.StopThrown()) return 0;
    return impl.exitCode;
}

std::optional<std::chrono::steady_clock::time_point> WindowHost::FirstFrameShownAt() const {
    return impl_->screen ? impl_->screen->FirstShownAt() : std::nullopt;
}

const Frame* WindowHost::FinalDisplay() const { return impl_->finalDisplayKept ? impl_->finalDisplay.get() : nullptr; }

void WindowHost::AttachDisplay(const FrameSource& display) {
    impl_->display = &display;
    impl_->finalDisplayKept = false;
    impl_->pacer.Attach(&display);
}

void WindowHost::DetachDisplay() {
    Impl& impl = *impl_;
    if (impl.display == nullptr) return;
    impl.display->CaptureFrame(*impl.finalDisplay);
    impl.finalDisplayKept = true;
    impl.pacer.Attach(nullptr);
    impl.display = nullptr;
}

// The sound of each retrace is rendered as the show reaches it, however it got there.
void WindowHost::WaitRetrace() {
    impl_->pacer.WaitRetrace();
    impl_->audio.AdvanceTo(impl_->pacer.RetraceCount());
}

void WindowHost::Progress() {
    impl_->pacer.Progress();
    impl_->audio.AdvanceTo(impl_->pacer.RetraceCount());
}

std::optional<std::string> WindowHost::TakeKey() {
    impl_->pacer.ThrowIfStopping();
    return impl_->inbox.TakeKey();
}

void WindowHost::IdleForKey() {
    impl_->pacer.IdleForKey();
    impl_->audio.AdvanceTo(impl_->pacer.RetraceCount());
}

void WindowHost::ReportSoundTo(std::ostream* report) { impl_->audio.SetReport(report); }

std::int64_t WindowHost::RetraceCount() const { return impl_->pacer.RetraceCount(); }

std::int32_t WindowHost::HundredthsSinceMidnight() {
    impl_->pacer.ThrowIfStopping();
    return HundredthsSinceMidnightAt(std::chrono::system_clock::now());
}

// Stays usable while the show unwinds, so its sound can be stopped on the way out.
AudioOutput& WindowHost::Audio() {
    impl_->AwaitWindowOpened();
    return impl_->windowAudio;
}

// The window host records nothing.
void WindowHost::Trace(const TraceEvent&) {}

DataFolder& WindowHost::Data() { return impl_->data; }

void WindowHost::ReportErrorLine(std::string_view line) {
    impl_->pacer.ThrowIfStopping();
    // The window closes at the end, taking the report with it; the terminal keeps it.
    std::cerr << "zavro: " << line << std::endl;
}

}  // namespace zavro
