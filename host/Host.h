#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/AudioOutput.h"

namespace zavro {

// The display refreshes, and the show's clock ticks, 70 times a second.
inline constexpr std::int64_t kRetracesPerSecond = 70;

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

    // A structured event for recordings: `fields` is the rest of a JSON object after
    // "retrace" and "event", such as "\"name\":\"WarningScreen\"" (may be empty).
    virtual void Trace(std::string_view event, std::string_view fields) = 0;

    // The sound device the music plays through.
    virtual AudioOutput& Audio() = 0;

    // A line the show printed as it ended in error; hosts whose screen disappears at exit
    // repeat it where the user will still see it.
    virtual void ReportErrorLine(std::string_view line) = 0;
};

}  // namespace zavro
