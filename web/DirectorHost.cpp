#include "web/DirectorHost.h"

#include <emscripten.h>

#include "host/headless/FrameDump.h"
#include "host/present/TimeOfDay.h"
#include "web/PageCalls.h"

EM_JS(void, zavro_director_shown, (double retrace), { Module.zavroPage.director.shown(retrace); });

namespace zavro {
namespace {

constexpr const char* kSeekBackReason = "the director sought an earlier retrace";

}  // namespace

void DirectorHost::Run(const std::function<void(Host&)>& show, std::int64_t first) {
    seek_ = first;
    for (;;) {
        BeginReplay(*seek_);
        show(*this);
        // A show that ended by itself keeps its last frame until the next seek.
        while (!seek_) PageSleepUntilCommand();
    }
}

void DirectorHost::BeginReplay(std::int64_t target) {
    seek_.reset();
    retrace_ = 0;
    target_ = target;
    titleKeyTaken_ = false;
    callsSinceClockRead_ = 0;
    lastYield_ = Clock::now();
    audio_.HearFrom(target);
    dacs_.Restart();
    RestartGrid();
}

void DirectorHost::FollowSeek() {
    if (!seek_) return;
    const std::int64_t sought = *seek_;
    if (sought < retrace_) throw HostStop{0, kSeekBackReason};
    seek_.reset();
    // The current retrace's frame is on the page already, or goes there at this wait.
    if (sought == retrace_ && retrace_ >= target_) return;
    target_ = sought;
    audio_.HearFrom(target_);
}

// Up to the target the retraces are only counted; from it on they keep the grid's pace,
// which starts again there and wherever the speed changes or a pause ends.
void DirectorHost::CountRetrace() {
    FollowSeek();
    if (retrace_ >= target_) {
        if (slowdown_ != gridSlowdown_) RestartGrid();
        HandOver();
        SleepUntilNext();
        HoldWhilePaused();
    } else {
        RecordDacOnTheWay();
        YieldNowAndThen();
    }
    ++retrace_;
    callsSinceClockRead_ = 0;
    audio_.SetSlowdown(gridSlowdown_);
    audio_.AdvanceTo(retrace_);
    if (retrace_ == target_) RestartGrid();
}

void DirectorHost::SleepUntilNext() {
    const Clock::time_point next = grid_.PointOf(retrace_ + 1 - gridOrigin_);
    while (!paused_ && Clock::now() < next) {
        PageSleepUntil(next, true);
        FollowSeek();
        if (retrace_ < target_) return;
    }
}

void DirectorHost::HoldWhilePaused() {
    bool held = false;
    while (paused_ && retrace_ >= target_) {
        held = true;
        PageSleepUntilCommand();
        FollowSeek();
    }
    if (held) RestartGrid();
}

void DirectorHost::RestartGrid() {
    gridSlowdown_ = slowdown_;
    gridOrigin_ = retrace_;
    grid_ = RetraceGrid(Clock::now(), gridSlowdown_);
}

void DirectorHost::RecordDacOnTheWay() {
    if (display_ != nullptr && target_ - retrace_ <= static_cast<std::int64_t>(kHistoryRetraces)) {
        dacs_.Record(*display_);
    }
}

void DirectorHost::YieldNowAndThen() {
    const Clock::time_point now = Clock::now();
    if (now - lastYield_ < kReplaySlice) return;
    PageYield();
    lastYield_ = Clock::now();
    FollowSeek();
}

void DirectorHost::Progress() {
    // Long unpaced drawing before the target: the page still gets its turn now and then.
    if (retrace_ >= target_ || ++callsSinceClockRead_ < kCallsPerClockRead) return;
    callsSinceClockRead_ = 0;
    YieldNowAndThen();
}

void DirectorHost::HandOver() {
    shown_ = retrace_;
    frames_.HandOver();
    if (display_ != nullptr) dacs_.Record(*display_);
    zavro_director_shown(static_cast<double>(retrace_));
}

std::string DirectorHost::ShownFrameHash() const { return HashText(HashFrame(frames_.Shown())); }

void DirectorHost::DetachDisplay() {
    // The last state of a run that ended by itself stays on the page, as it stayed on the
    // PC's screen; a run stopped by a seek may be half way through a frame, and shows nothing.
    if (!seek_) HandOver();
    frames_.Attach(nullptr);
    display_ = nullptr;
}

std::optional<std::string> DirectorHost::TakeKey() {
    if (titleKeyTaken_) return std::nullopt;
    titleKeyTaken_ = true;
    return titleKey_;
}

std::int32_t DirectorHost::HundredthsSinceMidnight() {
    // The recorder's clock, which starts at midnight: a moment's address shows everyone the
    // same frame.
    return HundredthsSinceMidnightAtRetrace(0, retrace_);
}

void DirectorHost::ReportErrorLine(std::string_view line) { PageReportError(line); }

}  // namespace zavro
