#include "host/window/WindowHost.h"

#include <chrono>
#include <exception>
#include <optional>
#include <span>
#include <string>

#include "host/audio/SdlAudioOutput.h"
#include "host/audio/WindowAudio.h"
#include "host/messages/ProgramMessages.h"
#include "host/present/TimeOfDay.h"
#include "host/titlemenu/TitleWait.h"
#include "host/window/WindowEvents.h"
#include "host/window/WindowLoop.h"
#include "host/window/capture/RecordingModule.h"
#include "host/window/capture/WindowRecording.h"
#include "host/window/capture/WindowScreenshots.h"
#include "host/window/director/WindowDirector.h"
#include "host/window/input/RestingPointer.h"
#include "host/window/input/TitleMenuPointer.h"
#include "host/window/input/WindowCommands.h"
#include "host/window/lifecycle/DisplayLoss.h"
#include "host/window/lifecycle/SdlLifetime.h"
#include "host/window/lifecycle/ShowStop.h"
#include "host/window/lifecycle/WindowOpening.h"
#include "host/window/lifecycle/WindowStopSignals.h"
#include "host/window/screen/WindowScreen.h"
#include "host/window/show/AttachedDisplay.h"
#include "host/window/show/FrameMailbox.h"
#include "host/window/show/RetracePacer.h"
#include "host/window/show/ShowInbox.h"
#include "host/window/show/ShowOutcome.h"
#include "host/window/show/ShowThread.h"
#include "host/window/wakeup/WindowThreadWaker.h"

namespace zavro {
namespace {

// The program's status when the window itself fails.
constexpr int kWindowFaultExitCode = 1;

}  // namespace

// The host's parts, made in this order and destroyed the other way round.
struct WindowHost::Impl {
    Impl(DataFolder& dataFolder, const WindowOptions& options)
        : data(dataFolder),
          windowOptions(options),
          windowAudio(audio, options.volumePercent, options.muted),
          pacer(inbox, mailbox, [this] { waker.Wake(); }),
          commands(inbox, windowAudio, recording, screenshots, options.muted) {
        // As if typed before the show started: the show finds them in its key buffer.
        for (const std::string& key : options.keysPressedEarly) inbox.PushKey(key);
        pacer.SetRetraceObserver([this](const ShownRetrace& shown, const FrameSource& shownDisplay) {
            recording.AtRetrace(shown, shownDisplay);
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
            waker.SetWaitsOnDisplay(screen->WaitsOnDisplay());
            displayLoss.Watch();
            commands.ShowStateInTitle(*screen);
        } catch (...) {
            opening.End();
            throw;
        }
        opening.End();
    }

    DataFolder& data;
    const WindowOptions windowOptions;
    AttachedDisplay display;
    SdlLibrary library;
    SdlEvents events;
    WindowThreadWaker waker;
    WindowOpening opening;
    WindowStopSignals stopSignals{opening, waker};
    SdlAudioOutput audio;
    WindowAudio windowAudio;
    // Watches from when the window is open until after it has closed.
    DisplayLoss displayLoss{audio};
    std::optional<WindowScreen> screen;
    // Completes its files while the window is still open: with the window destroyed and SDL
    // still up for as long as that takes, the program was seen to end on an X error naming
    // the destroyed window (BadWindow in a SendEvent), before the files were complete.
    WindowRecording recording{MessageStream(), RecordingFromModule()};
    WindowScreenshots screenshots{MessageStream()};
    // A lost display ends the program from within Xlib; the files being written need no
    // display, and are completed first as far as a short wait allows.
    DisplayLoss::FinishFirst filesOnDisplayLoss{displayLoss, [this](DisplayLoss::Clock::time_point deadline) {
                                                    screenshots.FinishBy(deadline);
                                                    recording.FinishBy(deadline);
                                                }};
    ShowInbox inbox;
    FrameMailbox mailbox;
    RetracePacer pacer;
    ShowOutcome outcome;
    // The window's own state, on its thread.
    WindowCommands commands;
    // The director's cut's, when the options ask for it.
    std::optional<WindowDirector> director =
        windowOptions.director
            ? std::optional<WindowDirector>(std::in_place, *windowOptions.director, inbox, pacer, audio, commands)
            : std::nullopt;
    RestingPointer pointer;
    // The plain show's title menu under the mouse; the director's cut answers the title itself.
    std::optional<TitleMenuPointer> titleMenu =
        director ? std::nullopt : std::optional<TitleMenuPointer>(std::in_place, TitleMenu::Of(data), inbox);
    // On the show's thread.
    TitleWait titleWait;
    WindowEvents windowEvents{
        inbox, audio, commands, pointer, director ? &*director : nullptr, titleMenu ? &*titleMenu : nullptr};

    // The sound due by the show's retrace, heard or, before a replay's target, skipped.
    void AdvanceSound() {
        const std::int64_t retrace = pacer.RetraceCount();
        if (pacer.SoundUnheard()) {
            audio.SkipTo(retrace);
        } else {
            audio.SetSlowdown(pacer.Slowdown());
            audio.AdvanceTo(retrace);
        }
    }
};

WindowHost::WindowHost(DataFolder& data, const WindowOptions& options) : impl_(std::make_unique<Impl>(data, options)) {}

WindowHost::~WindowHost() = default;

int WindowHost::Run(const Show& show) {
    Impl& impl = *impl_;
    impl.pacer.Start(RetracePacer::Clock::now());
    if (impl.windowOptions.unpacedUntil && !impl.director) impl.pacer.BeginReplay(*impl.windowOptions.unpacedUntil);
    const Show directed = [&impl, &show](Host& host) { return impl.director->Run(show, host); };
    ShowThread showThread([&] { impl.outcome.Run(impl.director ? directed : show, *this); },
                          [&impl] { impl.waker.Wake(); });
    UserEnd userEnd = UserEnd::None;
    try {
        impl.OpenWindow();
        WindowLoop loop({*impl.screen, impl.waker, impl.mailbox, impl.windowEvents, impl.commands, impl.pointer,
                         impl.director ? &*impl.director : nullptr, impl.titleMenu ? &*impl.titleMenu : nullptr});
        userEnd = loop.Run(showThread, impl.stopSignals);
    } catch (...) {
        StopShow(impl.inbox, showThread, impl.audio, kWindowFaultExitCode, std::current_exception());
        throw;
    }
    if (userEnd != UserEnd::None) StopShow(impl.inbox, showThread, impl.audio, kInterruptedExitCode);
    if (impl.outcome.Error()) std::rethrow_exception(impl.outcome.Error());
    // Closing the window is the way out of the program, not an interruption; a show that
    // ended by itself meanwhile keeps its own status.
    if (userEnd == UserEnd::Closed && impl.pacer.StopThrown()) return 0;
    return impl.outcome.ExitCode();
}

std::optional<std::chrono::steady_clock::time_point> WindowHost::FirstFrameShownAt() const {
    return impl_->screen ? impl_->screen->FirstShownAt() : std::nullopt;
}

const Frame* WindowHost::FinalDisplay() const { return impl_->display.Kept(); }

void WindowHost::AttachDisplay(const FrameSource& display) {
    impl_->display.Attach(display);
    impl_->pacer.Attach(&display);
}

void WindowHost::DetachDisplay() {
    if (impl_->display.Detach()) impl_->pacer.Detach();
}

// The sound of each retrace is rendered as the show reaches it, however it got there.
void WindowHost::WaitRetrace() {
    impl_->pacer.WaitRetrace();
    impl_->AdvanceSound();
}

void WindowHost::Progress() {
    impl_->pacer.Progress();
    impl_->AdvanceSound();
}

std::optional<std::string> WindowHost::TakeKey() {
    impl_->pacer.ThrowIfStopping();
    return impl_->inbox.TakeKey();
}

void WindowHost::IdleForKey() {
    if (impl_->titleWait.IdledForKey() && impl_->titleMenu) impl_->titleMenu->SetWaiting(true);
    impl_->pacer.IdleForKey();
    impl_->AdvanceSound();
}

void WindowHost::ReportSoundTo(std::ostream* report) { impl_->audio.SetReport(report); }

std::int64_t WindowHost::RetraceCount() const { return impl_->pacer.RetraceCount(); }

std::int32_t WindowHost::HundredthsSinceMidnight() {
    impl_->pacer.ThrowIfStopping();
    if (impl_->director) {
        return HundredthsSinceMidnightAtRetrace(impl_->director->StartTime(), impl_->pacer.RetraceCount());
    }
    return HundredthsSinceMidnightAt(std::chrono::system_clock::now());
}

// Stays usable while the show unwinds, so its sound can be stopped on the way out.
AudioOutput& WindowHost::Audio() {
    impl_->opening.AwaitEnd();
    return impl_->windowAudio;
}

// The window host records nothing; it follows the show's scenes for the title's menu.
void WindowHost::Trace(const TraceEvent& event) {
    if (impl_->titleWait.Traced(event) && impl_->titleMenu) impl_->titleMenu->SetWaiting(false);
}

DataFolder& WindowHost::Data() { return impl_->data; }

void WindowHost::ReportErrorLine(std::string_view line) {
    impl_->pacer.ThrowIfStopping();
    // The window closes at the end, taking the report with it; the terminal keeps it.
    Say(line);
}

}  // namespace zavro
