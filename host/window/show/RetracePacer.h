#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

#include "host/present/RetraceGrid.h"
#include "host/window/director/DacTrail.h"
#include "host/window/show/FrameMailbox.h"
#include "host/window/show/ShowInbox.h"
#include "port/FrameSource.h"

namespace zavro {

// Why a replay was cut short: the user sought another retrace.
inline constexpr const char* kSeekStopReason = "the director sought another retrace";

// The show thread's side of the window host: keeps the show on the 70 Hz retrace grid and
// hands snapshots of the display to the presenting thread. Every call throws HostStop once
// a stop has been requested. While the user pauses, the show is held at its next retrace
// wait, key poll or clock read, and the grid resumes where it stood.
//
// A replay, the director's way to reach any retrace, counts retraces instead of reading them
// off the clock: one for each wait for a retrace or a key, as on the headless host, so that
// every replay reaches the same frame at the same retrace. Up to its target it runs unpaced
// and hands nothing over; a seek requested meanwhile throws HostStop with kSeekStopReason.
class RetracePacer {
public:
    using Clock = RetraceGrid::Clock;

    // `frameReady` is called, on the show thread, when a frame is posted that the presenting
    // side has yet to learn of.
    RetracePacer(ShowInbox& inbox, FrameMailbox& mailbox, std::function<void()> frameReady);

    // The moment of retrace 0; called before the show starts.
    void Start(Clock::time_point start) { grid_ = RetraceGrid(start); }
    // Called on the show thread at every retrace whose frame is handed over, with the display,
    // changed or not; a recording of what plays watches here.
    using RetraceObserver = std::function<void(std::int64_t retrace, const FrameSource& display)>;
    void SetRetraceObserver(RetraceObserver observer) { retraceObserver_ = std::move(observer); }

    // A replay keeps the DAC of each retrace from its target on in `trail`, and of as many
    // before it as the trail holds; null for none. It must outlive the pacer's use.
    void KeepDacTrail(DacTrail* trail) { dacTrail_ = trail; }

    // The display whose frames are handed over; nullptr when the show has none attached.
    void Attach(const FrameSource* display) {
        display_ = display;
        handedOverChanges_.reset();
    }

    // Starts a replay from retrace 0 to `target`: called on the show thread before each run.
    void BeginReplay(std::int64_t target);
    // Whether the current retrace's sound lies before a replay's target, and goes unheard.
    bool SoundUnheard() const { return replaying_ && retrace_ <= target_; }
    // How many times as long the current retrace lasts: 1 but in a replay's slow motion.
    int Slowdown() const { return SoundUnheard() ? 1 : slowdown_; }
    // The retrace of the frame a replay last handed over, -1 before its target; from any thread.
    std::int64_t ShownRetrace() const { return shown_.load(); }
    // The target of the replay under way; from any thread.
    std::int64_t ReplayTarget() const { return sharedTarget_.load(); }

    void WaitRetrace();
    void Progress() {
        ThrowIfStopping();
        if (replaying_ || ++callsSinceClockRead_ < kCallsPerClockRead) return;
        CatchUpWithClock();
    }
    void IdleForKey();
    std::int64_t RetraceCount() const;
    void ThrowIfStopping() const;
    // Whether a call has thrown HostStop: the show did not end by itself. Ask it once the show
    // thread has ended.
    bool StopThrown() const { return stopThrown_; }

    // Progress is called for every pixel the show draws; a clock read costs several times the
    // rest of the call, so it is made once in this many calls.
    static constexpr int kCallsPerClockRead = 256;

private:
    void CatchUpWithClock();
    void CountRetrace();
    // The grid starts again at the current retrace, at the speed the inbox asks for.
    void RestartGrid();
    void HandOver();
    void HoldWhilePaused();

    ShowInbox& inbox_;
    FrameMailbox& mailbox_;
    std::function<void()> frameReady_;
    RetraceObserver retraceObserver_;
    const FrameSource* display_ = nullptr;
    DacTrail* dacTrail_ = nullptr;
    RetraceGrid grid_{Clock::now()};
    std::int64_t retrace_ = 0;
    std::int64_t handedOver_ = -1;
    std::optional<std::uint64_t> handedOverChanges_;
    int callsSinceClockRead_ = 0;
    bool replaying_ = false;
    std::int64_t target_ = 0;
    // The retrace that grid_ counts as its 0 during a replay: its target.
    std::int64_t gridOrigin_ = 0;
    // How many times as long a replay's retraces last past its target: slow motion.
    int slowdown_ = 1;
    std::atomic<std::int64_t> shown_{-1};
    std::atomic<std::int64_t> sharedTarget_{0};
    mutable bool stopThrown_ = false;
};

}  // namespace zavro
