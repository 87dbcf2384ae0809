#pragma once

// The window's sound on its way from the show to the sound card. The show renders it retrace
// by retrace on the show's clock; the device plays it on the card's own clock, which runs a
// hair faster or slower. The queue between them starts at a fixed depth, the output latency,
// and keeps it: when the depth, averaged over half a second, strays more than a couple of
// milliseconds, a single frame is dropped or repeated per device buffer until it is back,
// which nobody hears. So the music stays on the show's retrace clock for a whole show. A show
// that falls behind leaves the device short: it holds the last frame, then skips what it
// missed once the show catches up, so the music is never late by more than the stall. A device
// that stops pulling for a while, such as a sound server that takes a second to start playing,
// leaves the queue deeper than the show's clock allows: what is beyond the starting depth is
// skipped at once, so the music is not late by that much for the rest of the show.
//
// One thread pushes, one pulls, without locks; Reset and Statistics only while neither does.

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

namespace zavro {

class PlayoutQueue {
public:
    struct Statistics {
        // The largest distance of the averaged depth from the one it settled at, after the
        // first second of each start: how far the music strayed from the show's clock.
        std::int64_t largestOffsetFrames = 0;
        // The depth it settled at, the last time.
        std::int64_t settledDepthFrames = 0;
        std::int64_t droppedFrames = 0;
        std::int64_t repeatedFrames = 0;
        // Times the device found the queue short, and the frames it was short by.
        std::int64_t shortfalls = 0;
        std::int64_t missingFrames = 0;
        // Frames the show rendered when the queue was full (the device had stopped pulling).
        std::int64_t overflowFrames = 0;
        // Times the device had fallen behind, and the frames skipped to catch up with the show.
        std::int64_t catchUps = 0;
        std::int64_t skippedFrames = 0;
    };

    using Clock = std::chrono::steady_clock;

    // Empties the queue, sizes it for `capacityFrames`, and fills it with `primeFrames` frames
    // of silence, the depth the sound starts with, at `now`, when the device starts. Statistics
    // carry on.
    void Reset(int channels, int rate, std::size_t capacityFrames, std::size_t primeFrames, Clock::time_point now);

    // The show's side: appends interleaved samples; what does not fit is lost.
    void Push(std::span<const std::int16_t> samples);
    // The device's side: fills `out` (interleaved) with the next frames, at `now`.
    void Pull(std::span<std::int16_t> out, Clock::time_point now);

    Statistics Summary() const { return statistics_; }

    // The depth is averaged over this long, and only steered once this long after a reset.
    static constexpr double kAveragingSeconds = 0.5;
    static constexpr double kSettlingSeconds = 1.0;
    // Steering starts when the averaged depth strays this far and stops within half of it.
    static constexpr double kToleranceSeconds = 0.002;
    // A device that pulls nothing for this long, and leaves the queue this much deeper than it
    // started, has fallen behind; one that pulls in bursts of a few buffers comes nowhere near.
    static constexpr std::chrono::milliseconds kBehind{100};

private:
    std::size_t Available() const;
    void Take(std::span<std::int16_t> out, std::size_t frames);
    void Skip(std::size_t frames);
    void Steer(std::int64_t depth, std::size_t frames);
    void CatchUp(std::size_t& available, Clock::time_point now);

    std::size_t channels_ = 1;
    int rate_ = 1;
    std::size_t capacityFrames_ = 0;
    std::size_t startDepthFrames_ = 0;
    std::vector<std::int16_t> ring_;
    std::atomic<std::uint64_t> written_{0};  // frames pushed since the reset; the show's
    std::atomic<std::uint64_t> read_{0};     // frames pulled since the reset; the device's

    // The device's side.
    std::array<std::int16_t, 2> lastFrame_{};
    std::int64_t owedFrames_ = 0;
    std::int64_t pulledFrames_ = 0;
    Clock::time_point lastPull_;
    double averageDepth_ = 0;
    bool averageStarted_ = false;
    std::int64_t settledDepth_ = 0;
    bool settled_ = false;
    int steering_ = 0;  // +1 dropping, -1 repeating, 0 neither
    Statistics statistics_;
};

}  // namespace zavro
