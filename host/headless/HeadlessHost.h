#pragma once

// A host without window or clock: retraces are virtual, so a run costs no wall time, and
// the same keys give the same frames every run.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/headless/VirtualAudioSink.h"
#include "port/Frame.h"
#include "port/Host.h"

namespace zavro {

// A headless run's time of day at retrace 0: midnight, so that the clock a scene shows is the
// same in every run with the same keys.
inline constexpr std::int32_t kHeadlessStartTime = 0;

struct ScriptedKey {
    std::string key;                        // what ReadKey returns for it
    std::optional<std::int64_t> atRetrace;  // none: pending before the show starts
};

class HeadlessHost final : public Host {
public:
    using FrameObserver = std::function<void(std::int64_t retrace, const Frame& frame)>;
    using TraceObserver = std::function<void(std::int64_t retrace, const TraceEvent& event)>;

    // The show reads its data files from `data`, which must outlive the host. The keys are
    // the script: those pending before the start first, then the others by their retrace,
    // keys for the same retrace in the order given.
    explicit HeadlessHost(DataFolder& data, std::vector<ScriptedKey> keys = {});

    // Adds a key to the script, under the same order: pressed at `retrace`, or pending at
    // once without one. Each call moves keys already there, so a long script is best given
    // to the constructor.
    void AddKey(ScriptedKey key);

    // Called with the frame of every retrace as the show moves past it.
    void SetFrameObserver(FrameObserver observer) { frameObserver_ = std::move(observer); }
    void SetTraceObserver(TraceObserver observer) { traceObserver_ = std::move(observer); }
    // The show runs from its start as always, but nothing before `retrace` is observed: the
    // frames are neither captured nor handed over, the trace events pass, and the sound is not
    // heard (see VirtualAudioSink::HearFrom). From there on the run is an unbroken one's, its
    // music caught up to the same point. This is how a run reaches a late retrace quickly.
    void BeginAt(std::int64_t retrace, VirtualAudioSink::Unheard unheard);
    // The run stops, with exit status 0, right after the frame of this retrace, waiting for a
    // key or not. Without it, a show that waits for a key when none is left stops, with status 3.
    // The sound of that last retrace, up to the next one's start, is rendered when asked for,
    // as a recording that ends with the retrace's frame needs it.
    enum class LastSound { Unrendered, Rendered };
    void StopAfterRetrace(std::int64_t retrace, LastSound sound = LastSound::Unrendered) {
        lastRetrace_ = retrace;
        lastSound_ = sound;
    }
    // The run stops, with exit status 130, at the next retrace after `request` turns true
    // (set from another thread, such as a signal's).
    void StopWhenRequested(const std::atomic<bool>& request) { stopRequest_ = &request; }
    // The time of day at retrace 0, in hundredths of a second since midnight; kHeadlessStartTime
    // unless set.
    void SetStartTime(std::int32_t hundredths) { startTime_ = hundredths; }

    // Changes to the attached display's video memory so far; a recorder can reuse work for
    // frames that share it.
    std::uint64_t VideoMemoryChanges() const { return display_ != nullptr ? display_->VideoMemoryChangeCount() : 0; }
    // Changes to anything the attached display shows so far; a frame with the same count as
    // the one before is the same picture.
    std::uint64_t DisplayChanges() const { return display_ != nullptr ? display_->DisplayChangeCount() : 0; }

    const std::vector<std::string>& ErrorLines() const { return errorLines_; }
    VirtualAudioSink& AudioSink() { return audio_; }

    void AttachDisplay(const FrameSource& display) override;
    // Keeps the final state as the frame of the retrace the show ended on, unless that frame
    // has been handed over already; FinishRun hands it over.
    void DetachDisplay() override;

    // Hands over the frame of the current retrace unless it has been already: the one
    // DetachDisplay kept when the run is over, or the attached display's state now.
    void FinishRun();

    void WaitRetrace() override;
    void Progress() override {}
    std::optional<std::string> TakeKey() override;
    void IdleForKey() override;
    std::int64_t RetraceCount() const override { return retrace_; }
    std::int32_t HundredthsSinceMidnight() override;
    void Trace(const TraceEvent& event) override;
    DataFolder& Data() override { return data_; }
    void ReportErrorLine(std::string_view line) override;
    AudioOutput& Audio() override { return audio_; }

private:
    bool Observed() const { return retrace_ >= firstRetrace_; }
    void CaptureFrame();
    void HandOverFrame();
    void PublishFrame();
    void AdvanceRetrace();

    DataFolder& data_;
    const std::atomic<bool>* stopRequest_ = nullptr;
    const FrameSource* display_ = nullptr;
    std::deque<ScriptedKey> keys_;
    std::int64_t retrace_ = 0;
    std::int64_t firstRetrace_ = 0;
    std::int64_t publishedRetrace_ = -1;
    std::optional<std::int64_t> lastRetrace_;
    LastSound lastSound_ = LastSound::Unrendered;
    std::int32_t startTime_ = kHeadlessStartTime;
    FrameObserver frameObserver_;
    TraceObserver traceObserver_;
    Frame frame_;
    // The display's change count when frame_ was captured: a display that has not changed
    // since is not copied again.
    std::optional<std::uint64_t> capturedChanges_;
    bool finalFramePending_ = false;
    std::vector<std::string> errorLines_;
    VirtualAudioSink audio_;
};

}  // namespace zavro
