#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "port/AudioOutput.h"
#include "port/DataFolder.h"
#include "port/FrameSource.h"
#include "port/TraceEvent.h"

namespace zavro {

// The display refreshes, and the show's clock ticks, 70 times a second.
inline constexpr std::int64_t kRetracesPerSecond = 70;

// What a shell reports for a program ended by Ctrl+C; every way the user ends a run early.
inline constexpr int kInterruptedExitCode = 130;

// Thrown to unwind the show when the host, not the show, ends the run: the window was
// closed, Ctrl+C was pressed, or a headless run ran out of scripted input or reached its
// last requested retrace. The show's own ends go through ProgramExit instead.
struct HostStop {
    int exitCode;
    std::string reason;
};

// The only door from the show to the outside world. The show runs on one thread and calls
// these from it alone; implementations may run their own threads behind them.
class Host {
public:
    virtual ~Host() = default;

    // The display the show draws on, attached when a run starts.
    virtual void AttachDisplay(const FrameSource& display) = 0;
    // The run has ended. Called while the display is still whole, also while a stop unwinds
    // the show, so it must not throw: its state now is the run's last frame, which a host
    // copies if it needs it before letting the display go.
    virtual void DetachDisplay() = 0;

    // The show has done its work for the current retrace: hand over the display as it
    // stands, then return at the start of the next retrace (the next point of the 70 Hz grid
    // after now: a show that fell behind skips retraces, it never races to catch up).
    virtual void WaitRetrace() = 0;

    // Called as the show changes the display between waits, so a retrace boundary that passes
    // during long unpaced work still hands over a frame, as a real display would scan it out.
    virtual void Progress() = 0;

    // The next key from the key buffer: one character, or code 0 followed by the scan code.
    virtual std::optional<std::string> TakeKey() = 0;

    // The show has polled the key buffer many times in a row with nothing else between:
    // it is waiting. Return when a key may be there or the next retrace has started.
    virtual void IdleForKey() = 0;

    // Retraces since the program started.
    virtual std::int64_t RetraceCount() const = 0;

    // Time of day in hundredths of a second since midnight.
    virtual std::int32_t HundredthsSinceMidnight() = 0;

    // A structured event for recordings, at the current retrace.
    virtual void Trace(const TraceEvent& event) = 0;

    // The folder the show's data files are read from.
    virtual DataFolder& Data() = 0;

    // The sound device the music plays through.
    virtual AudioOutput& Audio() = 0;

    // A line about why the show is ending in error: the line the show printed, or one in
    // plain words that follows it. Hosts whose screen disappears at exit repeat it where the
    // user will still see it.
    virtual void ReportErrorLine(std::string_view line) = 0;
};

}  // namespace zavro
