#pragma once

// The host of the web page. The show runs on the page's own thread: where it would block (a
// retrace wait, a key wait) the WebAssembly stack is unwound and the page goes on until the
// wait is over (Asyncify), so a plain static server with no special headers is enough. The
// 70 Hz retrace grid is kept on absolute deadlines from the page's clock; the page presents
// the newest frame at the display's own rate.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "host/present/RetraceGrid.h"
#include "host/titlemenu/TitleWait.h"
#include "port/Host.h"
#include "web/BrowserAudioOutput.h"
#include "web/PageFrames.h"

namespace zavro {

class BrowserHost final : public Host {
public:
    // The show reads its data files from `data`, which must outlive the host.
    explicit BrowserHost(DataFolder& data);

    // A key for the show's key buffer, as ReadKey returns it.
    void PressKey(std::string key);

    // For tests: the show runs unpaced, unseen, up to `retrace`, and on the 70 Hz grid after.
    void RunUnpacedUntil(std::int64_t retrace) { unpacedUntil_ = retrace; }
    // The retraces the show has missed so far because it was late for them, for measurements.
    std::int64_t MissedRetraces() const { return missed_; }

    void AttachDisplay(const FrameSource& display) override;
    void DetachDisplay() override;
    void WaitRetrace() override;
    void Progress() override;
    std::optional<std::string> TakeKey() override;
    void IdleForKey() override;
    std::int64_t RetraceCount() const override { return retrace_; }
    std::int32_t HundredthsSinceMidnight() override;
    void Trace(const TraceEvent& event) override;
    DataFolder& Data() override { return data_; }
    AudioOutput& Audio() override { return audio_; }
    void ReportErrorLine(std::string_view line) override;

private:
    void ReachRetrace(std::int64_t retrace);
    void HandOver();
    bool Unpaced() const { return retrace_ < unpacedUntil_; }
    void StepUnpaced();

    DataFolder& data_;
    RetraceGrid grid_{RetraceGrid::Clock::now()};
    std::int64_t retrace_ = 0;
    std::int64_t handedOver_ = -1;
    std::int64_t unpacedUntil_ = 0;
    std::int64_t missed_ = 0;
    TitleWait titleWait_;
    int callsSinceClockRead_ = 0;
    std::deque<std::string> keys_;
    BrowserAudioOutput audio_;
    PageFrames frames_;
};

}  // namespace zavro
