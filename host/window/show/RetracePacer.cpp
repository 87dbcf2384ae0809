#include "host/window/show/RetracePacer.h"

#include <utility>

#include "port/Host.h"

namespace zavro {
RetracePacer::RetracePacer(ShowInbox& inbox, FrameMailbox& mailbox, std::function<void()> frameReady)
    : inbox_(inbox), mailbox_(mailbox), frameReady_(std::move(frameReady)) {}

void RetracePacer::ThrowIfStopping() const {
    if (!inbox_.StopRequested()) return;
    stopThrown_ = true;
    throw HostStop{kInterruptedExitCode, "the user ended the program"};
}

// A replay is held only once it has shown the frame last sought: a step while paused shows
// the next frame, and holds there.
void RetracePacer::HoldWhilePaused() {
    while (inbox_.Paused() && !(replay_ && replay_->Retrace() <= sought_)) {
        grid_.Postpone(inbox_.SleepWhilePaused());
        ThrowIfStopping();
        if (replay_) FollowSeek();
    }
}

void RetracePacer::BeginReplay(std::int64_t target) {
    unseen_.reset();
    replay_.emplace(target);
    sought_ = target;
    cut_ = true;
    // In this order: the window's thread, seeing the new target, sees no frame of the run before.
    shown_.store(-1);
    sharedTarget_.store(target);
    handedOver_ = -1;
    RestartGrid();
}

// Leaves shown_ and sharedTarget_ as they were: the window still stands where the user left it.
void RetracePacer::BeginUnseenRun(std::int64_t last, UnseenObserver observer) {
    unseen_.emplace(UnseenRun{last, std::move(observer)});
    replay_.emplace(last + 1);
    sought_ = last + 1;
    handedOver_ = -1;
    RestartGrid();
}

void RetracePacer::ObserveUnseen() {
    const std::int64_t retrace = replay_->Retrace();
    if (display_ == nullptr || unseen_->observed >= retrace) return;
    unseen_->observer(retrace, *display_);
    unseen_->observed = retrace;
}

void RetracePacer::CountUnseenRetrace() {
    ObserveUnseen();
    if (replay_->Retrace() >= unseen_->last) {
        unseen_->ended = true;
        throw HostStop{0, kUnseenRunEndReason};
    }
    replay_->CountRetrace();
    replayed_.fetch_add(1, std::memory_order_relaxed);
}

void RetracePacer::FollowSeek() {
    if (inbox_.SceneGifRequested()) throw HostStop{0, kSceneGifStopReason};
    if (!inbox_.SeekRequested()) return;
    const std::optional<std::int64_t> target = inbox_.TakeSeek();
    if (!target) return;
    const SeekWay way = replay_->SeekTo(*target);
    if (way == SeekWay::StartAgain) {
        startAgainAt_ = target;
        throw HostStop{0, kSeekStopReason};
    }
    sought_ = *target;
    if (way == SeekWay::CarryOn) cut_ = true;
    shown_.store(-1);
    sharedTarget_.store(*target);
    // The frame sought is posted even where the display is as it was: the window learns that
    // it has come, and draws the inspector's strip of it.
    handedOverChanges_.reset();
    // A target the run stands at is shown next, paced from now.
    if (way == SeekWay::CarryOn && replay_->Retrace() == *target) RestartGrid();
}

// Past the target the retraces keep the grid's pace, which starts at the target, and again
// wherever the speed changes.
void RetracePacer::CountRetrace() {
    ThrowIfStopping();
    if (unseen_) return CountUnseenRetrace();
    FollowSeek();
    Replay& run = *replay_;
    if (replayObserver_ && display_ != nullptr) replayObserver_(run, *display_);
    if (run.Unseen()) {
        run.CountRetrace();
        replayed_.fetch_add(1, std::memory_order_relaxed);
        if (!run.Unseen()) RestartGrid();
        return;
    }
    if (inbox_.Slowdown() != slowdown_) RestartGrid();
    HandOver();
    run.CountRetrace();
    inbox_.SleepUntil(grid_.PointOf(run.Retrace() - gridOrigin_), false);
    ThrowIfStopping();
    FollowSeek();
    HoldWhilePaused();
}

void RetracePacer::RestartGrid() {
    slowdown_ = inbox_.Slowdown();
    gridOrigin_ = Current();
    grid_ = RetraceGrid(Clock::now(), slowdown_);
}

void RetracePacer::HandOver() {
    handedOver_ = Current();
    if (replay_) shown_.store(handedOver_);
    if (display_ == nullptr) return;
    if (retraceObserver_) retraceObserver_({handedOver_, slowdown_, std::exchange(cut_, false)}, *display_);
    // A display that has not changed since the last frame needs neither copying nor showing
    // again: long pauses of the show cost next to nothing.
    const std::uint64_t changes = display_->DisplayChangeCount();
    if (changes == handedOverChanges_) return;
    handedOverChanges_ = changes;
    display_->CaptureFrame(mailbox_.Draft());
    if (mailbox_.Post()) frameReady_();
}

void RetracePacer::CatchUpWithClock() {
    callsSinceClockRead_ = 0;
    HoldWhilePaused();
    const std::int64_t now = grid_.IndexAt(Clock::now());
    if (now <= handedOver_) return;
    // A retrace passed during long unpaced drawing: the monitor showed the display as it
    // stood, half drawn or not.
    retrace_ = now;
    HandOver();
}

void RetracePacer::WaitRetrace() {
    if (replay_) return CountRetrace();
    ThrowIfStopping();
    retrace_ = grid_.IndexAt(Clock::now());
    HandOver();
    // The next retrace after now, however many passed while the show was busy.
    const std::int64_t next = retrace_ + 1;
    inbox_.SleepUntil(grid_.PointOf(next), false);
    ThrowIfStopping();
    HoldWhilePaused();
    retrace_ = next;
    callsSinceClockRead_ = 0;
}

void RetracePacer::IdleForKey() {
    if (replay_) return CountRetrace();
    ThrowIfStopping();
    retrace_ = grid_.IndexAt(Clock::now());
    const std::int64_t next = retrace_ + 1;
    const bool retraceCame = inbox_.SleepUntil(grid_.PointOf(next), true);
    ThrowIfStopping();
    HoldWhilePaused();
    if (!retraceCame) return;
    retrace_ = next;
    HandOver();
}

std::int64_t RetracePacer::RetraceCount() const {
    ThrowIfStopping();
    return Current();
}

}  // namespace zavro
