#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "host/director/Replay.h"
#include "host/present/RetraceGrid.h"
#include "host/window/show/FrameMailbox.h"
#include "host/window/show/ShowInbox.h"
#include "host/window/show/ShownRetrace.h"
#include "port/FrameSource.h"

namespace zavro {

// Why a replay was cut short: the user sought a retrace behind it.
inline constexpr const char* kSeekStopReason = "the director sought another retrace";
// Why a replay was cut short: the user asked for a scene's GIF.
inline constexpr const char* kSceneGifStopReason = "the director asked for a scene's GIF";
// Why an unseen run ended: it reached its last retrace.
inline constexpr const char* kUnseenRunEndReason = "the unseen run reached its last retrace";

// The show thread's side of the window host: keeps the show on the 70 Hz retrace grid and
// hands snapshots of the display to the presenting thread. Every call throws HostStop once
// a stop has been requested. While the user pauses, the show is held at its next retrace
// wait, key poll or clock read, and the grid resumes where it stood.
//
// A replay, the director's way to reach any retrace, counts retraces instead of reading them
// off the clock, as a Replay does, so that every replay reaches the same frame at the same
// retrace. Up to its target it runs unpaced and hands nothing over. A seek requested meanwhile
// is met at the next retrace: one ahead carries the run on to it, unseen; one behind it throws
// HostStop with kSeekStopReason, and the run that replaces it starts at TakeStartAgain(). A
// scene's GIF asked for meanwhile throws HostStop with kSceneGifStopReason.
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
    using RetraceObserver = std::function<void(const ShownRetrace& shown, const FrameSource& display)>;
    void SetRetraceObserver(RetraceObserver observer) { retraceObserver_ = std::move(observer); }
    // Called on the show thread at every retrace a replay counts, seen or unseen, with the run
    // before it counts that retrace and the display as it stands there.
    using ReplayObserver = std::function<void(const Replay& run, const FrameSource& display)>;
    void SetReplayObserver(ReplayObserver observer) { replayObserver_ = std::move(observer); }

    // The display whose frames are handed over; nullptr when the show has none attached.
    void Attach(const FrameSource* display) {
        display_ = display;
        handedOverChanges_.reset();
    }

    // The show lets its display go: a replay that ended by itself at or past its target shows
    // the display as the run left it, as the PC's screen kept it, even where the show made no
    // wait at that retrace (the show's last). A run stopped by the user or by a seek shows
    // nothing of where it stopped.
    void Detach() {
        if (replay_ && !replay_->Unseen() && !stopThrown_ && !startAgainAt_ && handedOver_ < Current()) HandOver();
        if (unseen_ && !unseen_->ended && !stopThrown_) ObserveUnseen();
        Attach(nullptr);
    }

    // Starts a replay from retrace 0 to `target`: called on the show thread before each run.
    void BeginReplay(std::int64_t target);
    // Called on the show thread at every retrace of an unseen run, with the display there.
    using UnseenObserver = std::function<void(std::int64_t retrace, const FrameSource& display)>;
    // Starts a run from retrace 0 through `last`, unseen and unheard throughout, for a picture of
    // the show made off screen: `observer` gets the display at each of its retraces, the show's
    // last too when the show ends by itself before `last`. The window goes on showing and
    // telling the frame it had, seeks and GIF requests wait for the run's end, and the run ends
    // with HostStop (kUnseenRunEndReason) once `last` is observed. Called on the show thread.
    void BeginUnseenRun(std::int64_t last, UnseenObserver observer);
    // The retrace a seek behind the last run asked for, once that run has stopped; on the show
    // thread.
    std::optional<std::int64_t> TakeStartAgain() { return std::exchange(startAgainAt_, std::nullopt); }
    // Whether the current retrace's sound lies before a replay's target, and goes unheard.
    bool SoundUnheard() const { return replay_ && replay_->Retrace() <= replay_->Target(); }
    // How many times as long the current retrace lasts: 1 but in a replay's slow motion.
    int Slowdown() const { return SoundUnheard() ? 1 : slowdown_; }
    // The retrace of the frame a replay last handed over, -1 before its target; from any thread.
    std::int64_t ShownRetrace() const { return shown_.load(); }
    // The retrace last sought, which the replay under way goes to; from any thread.
    std::int64_t ReplayTarget() const { return sharedTarget_.load(); }
    // How many retraces the replays have counted unseen, all runs together; from any thread.
    std::int64_t RetracesReplayed() const { return replayed_.load(std::memory_order_relaxed); }

    void WaitRetrace();
    void Progress() {
        ThrowIfStopping();
        if (replay_ || ++callsSinceClockRead_ < kCallsPerClockRead) return;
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
    struct UnseenRun {
        std::int64_t last = 0;
        UnseenObserver observer;
        // The retrace last observed.
        std::int64_t observed = -1;
        bool ended = false;
    };

    void CatchUpWithClock();
    void CountRetrace();
    void CountUnseenRetrace();
    // Hands the display at the current retrace to the unseen run's observer, once a retrace.
    void ObserveUnseen();
    // Meets a seek requested of the replay under way, if there is one.
    void FollowSeek();
    // The retrace the show stands at.
    std::int64_t Current() const { return replay_ ? replay_->Retrace() : retrace_; }
    // The grid starts again at the current retrace, at the speed the inbox asks for.
    void RestartGrid();
    void HandOver();
    void HoldWhilePaused();

    ShowInbox& inbox_;
    FrameMailbox& mailbox_;
    std::function<void()> frameReady_;
    RetraceObserver retraceObserver_;
    ReplayObserver replayObserver_;
    const FrameSource* display_ = nullptr;
    RetraceGrid grid_{Clock::now()};
    // The retrace off the clock, outside replays.
    std::int64_t retrace_ = 0;
    std::int64_t handedOver_ = -1;
    std::optional<std::uint64_t> handedOverChanges_;
    int callsSinceClockRead_ = 0;
    std::optional<Replay> replay_;
    // Set while the replay is an unseen run.
    std::optional<UnseenRun> unseen_;
    // The retrace last sought: a pause holds the replay only once it has shown that frame.
    std::int64_t sought_ = 0;
    std::optional<std::int64_t> startAgainAt_;
    // The retrace that grid_ counts as its 0 during a replay: where it last reached a target.
    std::int64_t gridOrigin_ = 0;
    // How many times as long a replay's retraces last past its target: slow motion.
    int slowdown_ = 1;
    // Whether the next frame handed over is the first of a run or of a seek's target.
    bool cut_ = false;
    std::atomic<std::int64_t> shown_{-1};
    std::atomic<std::int64_t> sharedTarget_{0};
    std::atomic<std::int64_t> replayed_{0};
    mutable bool stopThrown_ = false;
};

}  // namespace zavro
