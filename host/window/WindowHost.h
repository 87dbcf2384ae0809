#pragma once

// The host of the `zavro` program: the show runs on a thread of its own, paced by its own
// 70 Hz retrace clock, while the thread that opened the window runs the window, its events
// and the presentation of the frames the show hands over.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

#include "host/window/WindowOptions.h"
#include "port/Host.h"

namespace zavro {

class WindowHost final : public Host {
public:
    using Show = std::function<int(Host&)>;

    // The window opens as `options` ask, while the show starts (see Run). The show reads its
    // data files from `data`, which must outlive the host. From here on the host catches the
    // stop signals; one that comes before the window is open ends the process at once with
    // status 130. One host at a time.
    explicit WindowHost(DataFolder& data, const WindowOptions& options = {});
    ~WindowHost() override;
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Runs `show` on the show thread, from retrace 0, until it returns or the user ends the
    // program: closes the window, presses Ctrl+C, or sends SIGTERM or SIGHUP. Returns the
    // show's exit status; 0 when the user closed the window, the normal way out; 130 when
    // the user interrupted it. Call it once, from the thread that made the host. The window
    // opens while the show starts, so that the show's first frame is the first thing in it;
    // throws std::runtime_error, once the show has stopped, when there is no display to open
    // it on.
    //
    // Some ends take the process with them, without returning: a show that has not stopped
    // 100 ms after it was asked to (status 130, or 1 when the window failed), and the loss of
    // the display (status 1). Either silences the sound first and says why in one line on
    // standard error; the loss of the display then gives a recording or screenshot being
    // written up to two seconds to be completed. A sound device that goes away only ends the music, with a line saying
    // so; one that cannot be opened at all gives way to a silent one, also with a line.
    int Run(const Show& show);

    // Where to say the sound device's rate, buffer and latency, and how closely the sound kept
    // to the show's clock; nullptr (the default) for nowhere. Call it before Run.
    void ReportSoundTo(std::ostream* report);

    // When the show's first frame reached the window.
    std::optional<std::chrono::steady_clock::time_point> FirstFrameShownAt() const;

    // The display as the last run left it, once that run has ended.
    const Frame* FinalDisplay() const;

    // The Host interface, for the show thread.
    void AttachDisplay(const FrameSource& display) override;
    void DetachDisplay() override;
    void WaitRetrace() override;
    void Progress() override;
    std::optional<std::string> TakeKey() override;
    void IdleForKey() override;
    std::int64_t RetraceCount() const override;
    std::int32_t HundredthsSinceMidnight() override;
    void Trace(const TraceEvent& event) override;
    DataFolder& Data() override;
    AudioOutput& Audio() override;
    void ReportErrorLine(std::string_view line) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zavro
