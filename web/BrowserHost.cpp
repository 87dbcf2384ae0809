#include "web/BrowserHost.h"

#include <emscripten.h>

#include <chrono>

#include "host/present/TimeOfDay.h"

// The page's clock and the show's steady clock are the same (performance.now()), so the
// deadlines computed here are the page's.
EM_ASYNC_JS(void, zavro_sleep_until, (double deadline, int wakeOnKey),
            { await Module.zavroPage.sleepUntil(deadline, Boolean(wakeOnKey)); });
EM_ASYNC_JS(void, zavro_yield, (), { await Module.zavroPage.yieldToPage(); });
EM_JS(void, zavro_present, (const std::uint8_t* rgba, int width, int height),
      { Module.zavroPage.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height); });
EM_JS(void, zavro_report_error, (const char* line), { Module.zavroPage.reportError(UTF8ToString(line)); });

namespace zavro {
namespace {

double Milliseconds(RetraceGrid::Clock::time_point point) {
    return std::chrono::duration<double, std::milli>(point.time_since_epoch()).count();
}

}  // namespace

BrowserHost::BrowserHost(DataFolder& data) : data_(data) {}

void BrowserHost::PressKey(std::string key) { keys_.push_back(std::move(key)); }

void BrowserHost::AttachDisplay(const FrameSource& display) {
    display_ = &display;
    handedOverChanges_.reset();
    grid_ = RetraceGrid(RetraceGrid::Clock::now());
}

void BrowserHost::DetachDisplay() {
    // The run's last state stays on the page, as it stayed on the PC's screen.
    HandOver();
    display_ = nullptr;
}

void BrowserHost::HandOver() {
    handedOver_ = retrace_;
    if (display_ == nullptr) return;
    // An unchanged display costs neither a copy nor a redraw.
    const std::uint64_t changes = display_->DisplayChangeCount();
    if (changes == handedOverChanges_) return;
    handedOverChanges_ = changes;
    display_->CaptureFrame(frame_);
    RenderFrame(frame_, image_);
    const std::size_t pixels = static_cast<std::size_t>(image_.width) * static_cast<std::size_t>(image_.height);
    rgba_.resize(pixels * 4);
    for (std::size_t i = 0; i < pixels; ++i) {
        rgba_[i * 4] = image_.pixels[i * 3];
        rgba_[i * 4 + 1] = image_.pixels[i * 3 + 1];
        rgba_[i * 4 + 2] = image_.pixels[i * 3 + 2];
        rgba_[i * 4 + 3] = 255;
    }
    zavro_present(rgba_.data(), image_.width, image_.height);
}

void BrowserHost::ReachRetrace(std::int64_t retrace) {
    retrace_ = retrace;
    callsSinceClockRead_ = 0;
    audio_.AdvanceTo(retrace_);
}

void BrowserHost::WaitRetrace() {
    retrace_ = grid_.IndexAt(RetraceGrid::Clock::now());
    HandOver();
    // The next retrace after now, however many passed while the show was busy or the page
    // was in the background: the show skips them, it never races to catch up.
    const std::int64_t next = retrace_ + 1;
    zavro_sleep_until(Milliseconds(grid_.PointOf(next)), 0);
    ReachRetrace(next);
}

void BrowserHost::Progress() {
    if (++callsSinceClockRead_ < kCallsPerClockRead) return;
    callsSinceClockRead_ = 0;
    const std::int64_t now = grid_.IndexAt(RetraceGrid::Clock::now());
    if (now <= handedOver_) return;
    // A retrace passed during long unpaced drawing: the monitor showed the display as it
    // stood, and the page must get the chance to show it too.
    ReachRetrace(now);
    HandOver();
    zavro_yield();
}

std::optional<std::string> BrowserHost::TakeKey() {
    if (keys_.empty()) return std::nullopt;
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

void BrowserHost::IdleForKey() {
    retrace_ = grid_.IndexAt(RetraceGrid::Clock::now());
    const std::int64_t next = retrace_ + 1;
    zavro_sleep_until(Milliseconds(grid_.PointOf(next)), 1);
    if (grid_.IndexAt(RetraceGrid::Clock::now()) < next) return;
    ReachRetrace(next);
    HandOver();
}

std::int32_t BrowserHost::HundredthsSinceMidnight() {
    return HundredthsSinceMidnightAt(std::chrono::system_clock::now());
}

void BrowserHost::ReportErrorLine(std::string_view line) { zavro_report_error(std::string(line).c_str()); }

}  // namespace zavro
