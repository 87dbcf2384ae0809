#include "host/headless/HeadlessHost.h"

#include <algorithm>
#include <iterator>

#include "host/present/TimeOfDay.h"

namespace zavro {
namespace {

// Keys pending before the start come first, then the others in the order of their retrace;
// two keys for the same retrace keep the order they were given in.
std::int64_t DueAt(const ScriptedKey& key) { return key.atRetrace.value_or(-1); }

}  // namespace

HeadlessHost::HeadlessHost(DataFolder& data, std::vector<ScriptedKey> keys) : data_(data) {
    // One sort for the whole script: inserting keys one by one takes time that grows with
    // the square of their number.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const ScriptedKey& a, const ScriptedKey& b) { return DueAt(a) < DueAt(b); });
    keys_.assign(std::make_move_iterator(keys.begin()), std::make_move_iterator(keys.end()));
}

void HeadlessHost::AddKey(ScriptedKey key) {
    const auto after = std::upper_bound(keys_.begin(), keys_.end(), DueAt(key),
                                        [](std::int64_t due, const ScriptedKey& k) { return due < DueAt(k); });
    keys_.insert(after, std::move(key));
}

void HeadlessHost::BeginAt(std::int64_t retrace, VirtualAudioSink::Unheard unheard) {
    firstRetrace_ = retrace;
    audio_.HearFrom(retrace, unheard);
}

void HeadlessHost::AttachDisplay(const FrameSource& display) {
    display_ = &display;
    capturedChanges_.reset();
}

void HeadlessHost::CaptureFrame() {
    const std::uint64_t changes = display_->DisplayChangeCount();
    if (capturedChanges_ == changes) return;
    display_->CaptureFrame(frame_);
    capturedChanges_ = changes;
}

void HeadlessHost::HandOverFrame() {
    publishedRetrace_ = retrace_;
    if (frameObserver_ && display_ != nullptr && Observed()) {
        CaptureFrame();
        frameObserver_(retrace_, frame_);
    }
}

void HeadlessHost::PublishFrame() {
    if (publishedRetrace_ == retrace_) return;
    HandOverFrame();
    if (lastRetrace_ && retrace_ >= *lastRetrace_) {
        // As an unbroken run renders it right after this frame.
        if (lastSound_ == LastSound::Rendered) audio_.AdvanceTo(retrace_ + 1);
        throw HostStop{0, "stopped after retrace " + std::to_string(retrace_)};
    }
}

void HeadlessHost::AdvanceRetrace() {
    if (stopRequest_ != nullptr && stopRequest_->load()) throw HostStop{kInterruptedExitCode, "interrupted"};
    PublishFrame();
    ++retrace_;
    audio_.AdvanceTo(retrace_);
}

void HeadlessHost::WaitRetrace() { AdvanceRetrace(); }

std::optional<std::string> HeadlessHost::TakeKey() {
    if (keys_.empty() || keys_.front().atRetrace.value_or(-1) > retrace_) return std::nullopt;
    std::string key = std::move(keys_.front().key);
    keys_.pop_front();
    return key;
}

void HeadlessHost::IdleForKey() {
    // A run with a last retrace goes on to it through a wait like through any other frames;
    // one without ends here when no key will ever come.
    if (keys_.empty() && !lastRetrace_) {
        throw HostStop{
            3, "the show is waiting for a key at retrace " + std::to_string(retrace_) + " and no scripted key is left"};
    }
    AdvanceRetrace();
}

std::int32_t HeadlessHost::HundredthsSinceMidnight() { return HundredthsSinceMidnightAtRetrace(startTime_, retrace_); }

void HeadlessHost::Trace(const TraceEvent& event) {
    if (traceObserver_ && Observed()) traceObserver_(retrace_, event);
}

void HeadlessHost::ReportErrorLine(std::string_view line) { errorLines_.emplace_back(line); }

void HeadlessHost::DetachDisplay() {
    if (publishedRetrace_ != retrace_ && frameObserver_ && display_ != nullptr && Observed()) {
        CaptureFrame();
        finalFramePending_ = true;
    }
    display_ = nullptr;
    capturedChanges_.reset();
}

void HeadlessHost::FinishRun() {
    if (finalFramePending_) {
        finalFramePending_ = false;
        publishedRetrace_ = retrace_;
        frameObserver_(retrace_, frame_);
    } else if (publishedRetrace_ != retrace_) {
        HandOverFrame();
    }
}

}  // namespace zavro
