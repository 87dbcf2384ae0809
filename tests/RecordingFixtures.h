#pragma once

// What the recording suites feed a recording with: a display whose picture changes when told
// to, and sound rendered a retrace at a time as the window's sound device renders it.

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "host/present/RetraceRender.h"
#include "port/AudioOutput.h"
#include "port/FrameSource.h"

namespace zavro::testing {

inline constexpr AudioFormat kRecordedFormat{44100, 2, 16};

// The graphics screen in one colour, entry `colour` of a grey ramp.
class SyntheticDisplay final : public FrameSource {
public:
    void Show(std::uint8_t colour) {
        frame_.screen = Screen::Graphics;
        frame_.videoMemory.fill(colour);
        for (std::size_t entry = 0; entry < 256; ++entry) {
            frame_.dac[entry * 3] = frame_.dac[entry * 3 + 1] = frame_.dac[entry * 3 + 2] =
                static_cast<std::uint8_t>(entry % 64);
        }
        ++changes_;
    }
    void CaptureFrame(Frame& frame) const override { frame = frame_; }
    std::uint64_t DisplayChangeCount() const override { return changes_; }
    std::uint64_t VideoMemoryChangeCount() const override { return changes_; }

private:
    Frame frame_;
    std::uint64_t changes_ = 0;
};

// A square wave, interleaved stereo, for the frames from `firstFrame` to `endFrame`.
inline std::vector<std::int16_t> SquareWave(std::int64_t firstFrame, std::int64_t endFrame) {
    std::vector<std::int16_t> samples;
    for (std::int64_t frame = firstFrame; frame < endFrame; ++frame) {
        const std::int16_t value = (frame / 50) % 2 == 0 ? 4000 : -4000;
        samples.push_back(value);
        samples.push_back(value);
    }
    return samples;
}

// The sound of retraces `first` to `end` (not included) at kRecordedFormat, as the device
// renders it.
inline std::vector<std::int16_t> SoundOfRetraces(std::int64_t first, std::int64_t end) {
    return SquareWave(RetraceRender::FramesDueBy(first, kRecordedFormat.rate),
                      RetraceRender::FramesDueBy(end, kRecordedFormat.rate));
}

// Polls `done` for at most ten seconds; returns whether it came true.
inline bool Eventually(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace zavro::testing
