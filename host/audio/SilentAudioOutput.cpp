/*
 * Stands in for a sound card: Open sizes one buffer a 40th of a second long, Start runs a thread
 * that renders buffer after buffer from the source and sleeps until each is due by the steady
 * clock, and Stop and Close end that thread. Close stops the thread before the source is let go.
 */
#include "host/audio/SilentAudioOutput.h"

#include <algorithm>
#include <chrono>

namespace zavro {
namespace {

// Samples are taken 1/40 s at a time, as a sound card's buffers would drain.
constexpr int kBuffersPerSecond = 40;

}  // namespace

bool SilentAudioOutput::Probe(const AudioFormat& format) { return format.rate > 0 && format.channels > 0; }

bool SilentAudioOutput::Open(const AudioFormat& format, AudioSource& source) {
    Close();
    if (!Probe(format)) return false;
    format_ = format;
    source_ = &source;
    // At 44100 Hz a buffer holds 1102 frames, the division rounding down; rates under 40 still get
    // one frame.
    const int frames = std::max(format.rate / kBuffersPerSecond, 1);
    buffer_.assign(static_cast<std::size_t>(frames) * static_cast<std::size_t>(format.channels), 0);
    return true;
}

void SilentAudioOutput::Start() {
    // Nothing starts before Open, and a second Start while the thread runs does nothing.
    if (source_ == nullptr || taker_.joinable()) return;
    taker_ = std::jthread([this](const std::stop_token& stop) { TakeSamples(stop); });
}

void SilentAudioOutput::Stop() {
    if (!taker_.joinable()) return;
    taker_.request_stop();
    taker_.join();
}

void SilentAudioOutput::Close() {
    // The thread is joined before source_ is cleared, so no render is under way when the source
    // goes.
    Stop();
    source_ = nullptr;
}

void SilentAudioOutput::TakeSamples(const std::stop_token& stop) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const auto framesPerBuffer = static_cast<std::int64_t>(buffer_.size()) / format_.channels;
    std::int64_t framesTaken = 0;
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
        source_->Render(buffer_);
        framesTaken += framesPerBuffer;
        // Each deadline from the start, so rounding cannot add up to drift.
        const auto due = start + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(static_cast<double>(framesTaken) / format_.rate));
        // The predicate never holds, so the wait ends only at the deadline or at once on a stop
        // request; at 44100 Hz the 40th buffer is due about 0.9995 s after the start.
        wake_.wait_until(lock, stop, due, [] { return false; });
    }
}

}  // namespace zavro
