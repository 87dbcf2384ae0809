#pragma once

// The host of the page's director's cut. Every moment of the show is reached by replay: the
// show runs again from retrace 0, counting one retrace for each wait as the headless host
// does, unpaced and unheard up to the retrace sought, so every replay reaches the same frame
// at the same retrace as the recorder. From there it holds the frame while paused, or plays
// on at 70 retraces a second, or slower, its music caught up by the module seek.
//
// The page's commands come while the show waits (Asyncify), and take effect at its next
// retrace: a seek forward carries on the run under way, a seek back starts a new one. Moves
// stop at the show's last retrace, where playing pauses.

#include <algorithm>
#include <bitset>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "host/director/DirectorMoves.h"
#include "host/director/Replay.h"
#include "host/director/ShowTimeline.h"
#include "host/inspector/DacHistory.h"
#include "host/inspector/DacRecorder.h"
#include "host/present/RetraceGrid.h"
#include "port/Host.h"
#include "web/BrowserAudioOutput.h"
#include "web/PageFrames.h"

namespace zavro {

class DirectorHost final : public Host {
public:
    // The show reads its data files from `data`, which must outlive the host; `titleKey`
    // answers its title screen in every run, whose scenes `timeline` holds. The first run is
    // to retrace `first`.
    DirectorHost(DataFolder& data, std::string titleKey, ShowTimeline timeline, std::int64_t first)
        : data_(data), titleKey_(std::move(titleKey)), timeline_(std::move(timeline)), seek_(first) {}

    // Runs `show` to the first retrace, and again to every retrace sought; returns only by an
    // exception.
    [[noreturn]] void Run(const std::function<void(Host&)>& show);

    // The page's commands. Those that seek return the retrace sought, within the show; nothing
    // when the page shows that retrace already or is on its way to it.
    std::optional<std::int64_t> Seek(std::int64_t retrace);
    // A move from the position shown or sought, or a change of speed.
    std::optional<std::int64_t> Move(DirectorMove move);
    // Playing from the show's last retrace plays it from the start again.
    std::optional<std::int64_t> SetPaused(bool paused);
    // Slow motion: each retrace lasts `slowdown` times as long, 1 to kMostSlowdown.
    void SetSlowdown(int slowdown) { slowdown_ = std::clamp(slowdown, 1, kMostSlowdown); }

    // Paused by the page, or by the show reaching its last retrace.
    bool Paused() const { return paused_; }
    int Slowdown() const { return slowdown_; }
    // The retrace sought, or else the one on the page.
    std::int64_t Position() const;
    const ShowTimeline& Timeline() const { return timeline_; }
    // The hash of the frame on the page, as the recorder's --hashes writes it.
    std::string ShownFrameHash() const;
    const Frame& ShownFrame() const { return frames_.Shown(); }
    // The DACs of the retraces up to the one shown, with none missing: those before a frame
    // sought too, as far back as the palette inspector's strip reaches.
    const DacHistory& RecentDacs() const { return dacs_.History(); }
    // The DAC entries the retrace shown changed; none at the first retrace of the show.
    const std::bitset<256>& ChangedEntries() const { return dacs_.History().Changed(); }
    // How the page draws the frame shown and those after.
    void SetView(const PageView& view) { frames_.SetView(view); }

    void AttachDisplay(const FrameSource& display) override {
        display_ = &display;
        frames_.Attach(&display);
    }
    void DetachDisplay() override;
    void WaitRetrace() override { CountRetrace(); }
    void Progress() override;
    std::optional<std::string> TakeKey() override;
    void IdleForKey() override { CountRetrace(); }
    std::int64_t RetraceCount() const override { return replay_.Retrace(); }
    std::int32_t HundredthsSinceMidnight() override;
    void Trace(const TraceEvent&) override {}
    DataFolder& Data() override { return data_; }
    AudioOutput& Audio() override { return audio_; }
    void ReportErrorLine(std::string_view line) override;

    // How often a replay lets the page draw and take input: a seek dragged along the
    // timeline must reach the run under way.
    static constexpr std::chrono::milliseconds kReplaySlice{25};

private:
    using Clock = RetraceGrid::Clock;

    void BeginReplay(std::int64_t target);
    void CountRetrace();
    void HandOver();
    // A seek back stops the run (HostStop); one forward carries it on to its new target.
    void FollowSeek();
    void SleepUntilNext();
    void HoldWhilePaused();
    void RestartGrid();
    void YieldNowAndThen();
    void RecordDac();

    DataFolder& data_;
    std::string titleKey_;
    ShowTimeline timeline_;
    bool titleKeyTaken_ = false;
    std::optional<std::int64_t> seek_;
    bool paused_ = true;
    int slowdown_ = 1;
    int gridSlowdown_ = 1;
    RetraceGrid grid_{Clock::now()};
    // The retrace that grid_ counts as its 0.
    std::int64_t gridOrigin_ = 0;
    Replay replay_{0};
    // The retrace of the frame last handed to the page; -1 before the first.
    std::int64_t shown_ = -1;
    int callsSinceClockRead_ = 0;
    Clock::time_point lastYield_;
    BrowserAudioOutput audio_;
    PageFrames frames_;
    const FrameSource* display_ = nullptr;
    DacRecorder dacs_{kHistoryRetraces};
};

}  // namespace zavro
