#pragma once

// How the director's cut reaches a retrace: the show is run again from retrace 0, one retrace
// counted for each wait for a retrace or a key as on the headless host, so every replay reaches
// the same frame at the same retrace as the recorder. Up to its target a run is unseen and
// unheard; from the target on it is shown. Both hosts of the director's cut, the window and the
// page, follow these rules; they differ only in how they wait.

#include <cstddef>
#include <cstdint>

#include "port/Host.h"

namespace zavro {

// How far back the palette inspector's strip looks: three seconds, long enough to hold a whole
// fade or a few turns of a colour cycle. A replay keeps the DACs of as many retraces before its
// target, so the strip of a frame sought shows how the palette got there.
inline constexpr auto kHistoryRetraces = static_cast<std::size_t>(3 * kRetracesPerSecond);

// What a seek does to the run under way.
enum class SeekWay {
    // The run is at the retrace sought, or about to show it: nothing changes.
    Stay,
    // The retrace sought lies ahead: the run carries on to it, unseen.
    CarryOn,
    // The retrace sought lies behind the run, which cannot go back: a new run starts from 0.
    StartAgain,
};

class Replay {
public:
    // A run from retrace 0 towards `target`.
    explicit Replay(std::int64_t target) : target_(target) {}

    std::int64_t Target() const { return target_; }
    // The retrace the run stands at: how many it has counted.
    std::int64_t Retrace() const { return retrace_; }
    // Whether the current retrace lies before the target: nothing of it is shown or heard.
    bool Unseen() const { return retrace_ < target_; }
    // Whether the DAC at the current retrace belongs in the strip of the target's frame or of
    // one after it.
    bool KeepsDac() const { return retrace_ + static_cast<std::int64_t>(kHistoryRetraces) > target_; }
    // How many retraces the run has counted unseen.
    std::int64_t Replayed() const { return replayed_; }

    // The run moves on to its next retrace.
    void CountRetrace() {
        if (Unseen()) ++replayed_;
        ++retrace_;
    }

    // A seek to `target`, seen from the run at its current retrace, whose frame is yet to be
    // shown: a target still ahead or at it moves this run's target (CarryOn, or Stay when the
    // run shows it next anyway); one behind it needs a new run (StartAgain), and leaves this one
    // as it was.
    SeekWay SeekTo(std::int64_t target);

private:
    std::int64_t target_ = 0;
    std::int64_t retrace_ = 0;
    std::int64_t replayed_ = 0;
};

}  // namespace zavro
