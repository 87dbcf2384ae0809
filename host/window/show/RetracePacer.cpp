#include "host/window/show/RetracePacer.h"

#include "port/Host.h"

namespace zavro {
RetracePacer::RetracePacer(ShowInbox& inbox, FrameMailbox& mailbox, std::function<void()> frameReady)
    : inbox_(inbox), mailbox_(mailbox), frameReady_(std::move(frameReady)) {}

void RetracePacer::ThrowIfStopping() const {
    if (replaying_ && inbox_.SeekRequested() && !inbox_.StopRequested()) throw HostStop{0, kSeekStopReason};
    if (!inbox_.StopRequested()) return;
    stopThrown_ = true;
    throw HostStop{kInterruptedExitCode, "the user ended the program"};
}

void RetracePacer::HoldWhilePaused() {
    if (!inbox_.Paused()) return;
    grid_.Postpone(inbox_.SleepWhilePaused());
    ThrowIfStopping();
}

void RetracePacer::BeginReplay(std::int64_t target) {
    replaying_ = true;
    target_ = target;
    // In this order: the window's thread, seeing the new target, sees no frame of the run before.
    shown_.store(-1);
    sharedTarget_.store(target);
    retrace_ = 0;
    handedOver_ = -1;
    if (dacTrail_ != nullptr) dacTrail_->Restart();
    RestartGrid();
}

// Past the target the retraces keep the grid's pace, which starts at the target, and again
// wherever the speed changes.
void RetracePacer::CountRetrace() {
    ThrowIfStopping();
    if (dacTrail_ != nullptr && display_ != nullptr &&
        retrace_ + static_cast<std::int64_t>(dacTrail_->Capacity()) > target_) {
        dacTrail_->Record(*display_);
    }
    if (retrace_ >= target_) {
        if (inbox_.Slowdown() != slowdown_) RestartGrid();
        HandOver();
        inbox_.SleepUntil(grid_.PointOf(retrace_ + 1 - gridOrigin_), false);
        ThrowIfStopping();
        HoldWhilePaused();
    }
    ++retrace_;
    if (retrace_ == target_) RestartGrid();
}

void RetracePacer::RestartGrid() {
    slowdown_ = inbox_.Slowdown();
    gridOrigin_ = retrace_;
    grid_ = RetraceGrid(Clock::now(), slowdown_);
}

void RetracePacer::HandOver() {
    handedOver_ = retrace_;
    if (replaying_) shown_.store(retrace_);
    if (display_ == nullptr) return;
    if (retraceObserver_) retraceObserver_(retrace_, *display_);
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
    if (replaying_) return CountRetrace();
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
    if (replaying_) return CountRetrace();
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
    return retrace_;
}

}  // namespace zavro
