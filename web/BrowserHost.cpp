#include "web/BrowserHost.h"

#include <chrono>

#include "host/present/TimeOfDay.h"
#include "web/PageCalls.h"

namespace zavro {

BrowserHost::BrowserHost(DataFolder& data) : data_(data) {}

void BrowserHost::PressKey(std::string key) { keys_.push_back(std::move(key)); }

void BrowserHost::AttachDisplay(const FrameSource& display) {
    frames_.Attach(&display);
    grid_ = RetraceGrid(RetraceGrid::Clock::now());
}

void BrowserHost::DetachDisplay() {
    // The run's last state stays on the page, as it stayed on the PC's screen.
    HandOver();
    frames_.Attach(nullptr);
}

void BrowserHost::HandOver() {
    handedOver_ = retrace_;
    frames_.HandOver();
}

void BrowserHost::ReachRetrace(std::int64_t retrace) {
    retrace_ = retrace;
    callsSinceClockRead_ = 0;
    audio_.AdvanceTo(retrace_);
}

// A retrace of the unpaced start: no wait and no frame; the grid, once it is over, is laid
// so that its end falls on now.
void BrowserHost::StepUnpaced() {
    ReachRetrace(retrace_ + 1);
    // The page takes its turn now and then, so that it stays alive meanwhile.
    if (retrace_ % kRetracesPerSecond == 0) PageYield();
    if (Unpaced()) return;
    const RetraceGrid::Clock::time_point now = RetraceGrid::Clock::now();
    grid_ = RetraceGrid(now - (RetraceGrid(now).PointOf(retrace_) - now));
}

void BrowserHost::WaitRetrace() {
    if (Unpaced()) {
        StepUnpaced();
        return;
    }
    const std::int64_t now = grid_.IndexAt(RetraceGrid::Clock::now());
    if (now > retrace_) missed_ += now - retrace_;
    retrace_ = now;
    HandOver();
    // The next retrace after now, however many passed while the show was busy or the page
    // was in the background: the show skips them, it never races to catch up.
    const std::int64_t next = retrace_ + 1;
    PageSleepUntil(grid_.PointOf(next), false);
    ReachRetrace(next);
}

void BrowserHost::Progress() {
    if (Unpaced()) return;
    if (++callsSinceClockRead_ < kCallsPerClockRead) return;
    callsSinceClockRead_ = 0;
    const std::int64_t now = grid_.IndexAt(RetraceGrid::Clock::now());
    if (now <= handedOver_) return;
    // A retrace passed during long unpaced drawing: the monitor showed the display as it
    // stood, and the page must get the chance to show it too.
    if (now > retrace_ + 1) missed_ += now - retrace_ - 1;
    ReachRetrace(now);
    HandOver();
    PageYield();
}

std::optional<std::string> BrowserHost::TakeKey() {
    if (keys_.empty()) return std::nullopt;
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

void BrowserHost::IdleForKey() {
    if (titleWait_.IdledForKey()) PageTitleWaits(true);
    if (Unpaced()) {
        StepUnpaced();
        return;
    }
    retrace_ = grid_.IndexAt(RetraceGrid::Clock::now());
    const std::int64_t next = retrace_ + 1;
    PageSleepUntil(grid_.PointOf(next), true);
    if (grid_.IndexAt(RetraceGrid::Clock::now()) < next) return;
    ReachRetrace(next);
    HandOver();
}

std::int32_t BrowserHost::HundredthsSinceMidnight() {
    return HundredthsSinceMidnightAt(std::chrono::system_clock::now());
}

void BrowserHost::Trace(const TraceEvent& event) {
    if (titleWait_.Traced(event)) PageTitleWaits(false);
}

void BrowserHost::ReportErrorLine(std::string_view line) { PageReportError(line); }

}  // namespace zavro
