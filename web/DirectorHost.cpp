#include "web/DirectorHost.h"

#include <emscripten.h>

#include "host/headless/FrameDump.h"
#include "host/present/TimeOfDay.h"
#include "web/PageCalls.h"

EM_JS(void, zavro_director_shown, (double retrace, int paused),
      { Module.zavroPage.director.shown(retrace, Boolean(paused)); });

namespace zavro {
namespace {

constexpr const char* kSeekBackReason = "the director sought an earlier retrace";

}  // namespace

void DirectorHost::Run(const std::function<void(Host&)>& show) {
    for (;;) {
        BeginReplay(*seek_);
        show(*this);
        // A show that ended by itself keeps its last frame until the next seek.
        while (!seek_) PageSleepUntilCommand();
    }
}

std::optional<std::int64_t> DirectorHost::Seek(std::int64_t retrace) {
    const std::int64_t target = std::clamp<std::int64_t>(retrace, 0, timeline_.LastRetrace());
    if (target == Position()) return std::nullopt;
    seek_ = target;
    return target;
}

std::optional<std::int64_t> DirectorHost::Move(DirectorMove move) {
    if (ChangesSpeed(move)) {
        SetSlowdown(SlowdownAfter(move, slowdown_));
        return std::nullopt;
    }
    return Seek(timeline_.TargetOf(move, Position(), paused_));
}

std::optional<std::int64_t> DirectorHost::SetPaused(bool paused) {
    const std::optional<std::int64_t> sought =
        !paused && Position() >= timeline_.LastRetrace() ? Seek(0) : std::nullopt;
    paused_ = paused;
    return sought;
}

std::int64_t DirectorHost::Position() const {
    if (seek_) return *seek_;
    // Up to its target a run shows nothing new: the frame on the page is the one sought.
    return replay_.Retrace() <= replay_.Target() ? replay_.Target() : shown_;
}

void DirectorHost::BeginReplay(std::int64_t target) {
    seek_.reset();
    replay_ = Replay(target);
    titleKeyTaken_ = false;
    callsSinceClockRead_ = 0;
    lastYield_ = Clock::now();
    audio_.HearFrom(target);
    dacs_.Restart();
    RestartGrid();
}

void DirectorHost::FollowSeek() {
    if (!seek_) return;
    const SeekWay way = replay_.SeekTo(*seek_);
    if (way == SeekWay::StartAgain) throw HostStop{0, kSeekBackReason};
    seek_.reset();
    if (way == SeekWay::CarryOn) audio_.HearFrom(replay_.Target());
}

// Up to the target the retraces are only counted; from it on they keep the grid's pace,
// which starts again there and wherever the speed changes or a pause ends.
void DirectorHost::CountRetrace() {
    FollowSeek();
    if (replay_.Unseen()) {
        // The DACs on the way to the target that its strip shows; however the target moves,
        // the record holds retraces in a row, for a gap falls out of the strip before it is shown.
        if (replay_.KeepsDac()) RecordDac();
        YieldNowAndThen();
    } else {
        if (slowdown_ != gridSlowdown_) RestartGrid();
        HandOver();
        SleepUntilNext();
        HoldWhilePaused();
    }
    replay_.CountRetrace();
    callsSinceClockRead_ = 0;
    audio_.SetSlowdown(gridSlowdown_);
    audio_.AdvanceTo(replay_.Retrace());
    if (replay_.Retrace() == replay_.Target()) RestartGrid();
}

void DirectorHost::SleepUntilNext() {
    const Clock::time_point next = grid_.PointOf(replay_.Retrace() + 1 - gridOrigin_);
    while (!paused_ && Clock::now() < next) {
        PageSleepUntil(next, true);
        FollowSeek();
        if (replay_.Unseen()) return;
    }
}

void DirectorHost::HoldWhilePaused() {
    bool held = false;
    while (paused_ && !replay_.Unseen()) {
        held = true;
        PageSleepUntilCommand();
        FollowSeek();
    }
    if (held) RestartGrid();
}

void DirectorHost::RestartGrid() {
    gridSlowdown_ = slowdown_;
    gridOrigin_ = replay_.Retrace();
    grid_ = RetraceGrid(Clock::now(), gridSlowdown_);
}

void DirectorHost::RecordDac() {
    if (display_ != nullptr) dacs_.Record(*display_);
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
    if (!replay_.Unseen() || ++callsSinceClockRead_ < kCallsPerClockRead) return;
    callsSinceClockRead_ = 0;
    YieldNowAndThen();
}

void DirectorHost::HandOver() {
    shown_ = replay_.Retrace();
    frames_.HandOver();
    RecordDac();
    // The show's last retrace is as far as it plays.
    if (shown_ >= timeline_.LastRetrace()) paused_ = true;
    zavro_director_shown(static_cast<double>(shown_), paused_ ? 1 : 0);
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
    return HundredthsSinceMidnightAtRetrace(0, replay_.Retrace());
}

void DirectorHost::ReportErrorLine(std::string_view line) { PageReportError(line); }

}  // namespace zavro
