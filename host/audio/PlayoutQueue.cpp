/*
 * A lock-free ring of interleaved 16-bit frames for one pushing and one pulling thread. Its two
 * counters, written_ and read_, only grow, so their difference is the depth and each taken modulo
 * the capacity is a slot. Push copies in and advances written_. Pull first pays off frames owed
 * from earlier shortfalls, then lets CatchUp drop a backlog left by a device that stopped pulling,
 * then lets Steer decide from the averaged depth whether this buffer drops or repeats one frame.
 * Reset must come before either side runs.
 */
#include "host/audio/PlayoutQueue.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zavro {

void PlayoutQueue::Reset(int channels, int rate, std::size_t capacityFrames, std::size_t primeFrames,
                         Clock::time_point now) {
    channels_ = static_cast<std::size_t>(channels);
    rate_ = rate;
    capacityFrames_ = capacityFrames;
    startDepthFrames_ = std::min(primeFrames, capacityFrames);
    ring_.assign(capacityFrames * channels_, 0);
    // Counting the primed frames as written makes the zeros just assigned to the ring play as the
    // starting silence.
    written_.store(startDepthFrames_, std::memory_order_relaxed);
    read_.store(0, std::memory_order_relaxed);
    lastFrame_ = {};
    owedFrames_ = 0;
    pulledFrames_ = 0;
    lastPull_ = now;
    averageStarted_ = false;
    settled_ = false;
    steering_ = 0;
}

void PlayoutQueue::Push(std::span<const std::int16_t> samples) {
    const std::size_t frames = samples.size() / channels_;
    const std::uint64_t written = written_.load(std::memory_order_relaxed);
    const std::uint64_t read = read_.load(std::memory_order_acquire);
    // written - read is the depth, so room is what is free; a push that finds the ring full keeps
    // nothing and only counts overflow.
    const auto room = capacityFrames_ - static_cast<std::size_t>(written - read);
    const std::size_t kept = std::min(frames, room);
    for (std::size_t done = 0; done < kept;) {
        const std::size_t at = static_cast<std::size_t>((written + done) % capacityFrames_);
        const std::size_t count = std::min(kept - done, capacityFrames_ - at);
        std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(done * channels_), count * channels_,
                    ring_.begin() + static_cast<std::ptrdiff_t>(at * channels_));
        done += count;
    }
    // The release store makes the copied samples visible to the acquire load in Available on the
    // device's thread.
    written_.store(written + kept, std::memory_order_release);
    statistics_.overflowFrames += static_cast<std::int64_t>(frames - kept);
}

std::size_t PlayoutQueue::Available() const {
    return static_cast<std::size_t>(written_.load(std::memory_order_acquire) - read_.load(std::memory_order_relaxed));
}

void PlayoutQueue::Take(std::span<std::int16_t> out, std::size_t frames) {
    const std::uint64_t read = read_.load(std::memory_order_relaxed);
    for (std::size_t done = 0; done < frames;) {
        const std::size_t at = static_cast<std::size_t>((read + done) % capacityFrames_);
        const std::size_t count = std::min(frames - done, capacityFrames_ - at);
        std::copy_n(ring_.begin() + static_cast<std::ptrdiff_t>(at * channels_), count * channels_,
                    out.begin() + static_cast<std::ptrdiff_t>(done * channels_));
        done += count;
    }
    // Kept so that a shortfall or a repeat can hold the last frame played.
    if (frames > 0)
        std::copy_n(out.begin() + static_cast<std::ptrdiff_t>((frames - 1) * channels_), channels_, lastFrame_.begin());
    // The release store lets Push see the room this pull freed.
    read_.store(read + frames, std::memory_order_release);
}

void PlayoutQueue::Skip(std::size_t frames) {
    read_.store(read_.load(std::memory_order_relaxed) + frames, std::memory_order_release);
}

void PlayoutQueue::Steer(std::int64_t depth, std::size_t frames) {
    if (!averageStarted_) {
        averageDepth_ = static_cast<double>(depth);
        averageStarted_ = true;
    } else {
        // An exponential average with a time constant of half a second of frames: at 44100 Hz, a
        // 512-frame pull weighs 512 / 22050, about 0.023.
        const double weight = std::min(1.0, static_cast<double>(frames) / (rate_ * kAveragingSeconds));
        averageDepth_ += weight * (static_cast<double>(depth) - averageDepth_);
    }
    if (!settled_) {
        // Until a second of frames has been pulled the average only warms up; the depth it has
        // then becomes the target.
        if (static_cast<double>(pulledFrames_) < rate_ * kSettlingSeconds) return;
        settled_ = true;
        settledDepth_ = static_cast<std::int64_t>(std::llround(averageDepth_));
        statistics_.settledDepthFrames = settledDepth_;
        return;
    }
    const double offset = averageDepth_ - static_cast<double>(settledDepth_);
    statistics_.largestOffsetFrames =
        std::max<std::int64_t>(statistics_.largestOffsetFrames, std::llround(std::abs(offset)));
    const double tolerance = rate_ * kToleranceSeconds;
    // At 44100 Hz steering starts past 88.2 frames of offset and stops only under 44.1, so it does
    // not flicker at the edge.
    if (steering_ == 0) {
        if (offset > tolerance) steering_ = 1;
        if (offset < -tolerance) steering_ = -1;
    } else if (std::abs(offset) < tolerance / 2) {
        steering_ = 0;
    }
}

void PlayoutQueue::CatchUp(std::size_t& available, Clock::time_point now) {
    const bool absent = now - lastPull_ >= kBehind;
    lastPull_ = now;
    // At 44100 Hz, 100 ms is 4410 frames.
    const auto behindFrames = static_cast<std::size_t>(rate_ * kBehind.count() / 1000);
    // Only a pull at least 100 ms after the last one, with nothing owed, and more than that much
    // beyond the starting depth, counts as a device that fell behind.
    if (!absent || owedFrames_ > 0 || available <= startDepthFrames_ + behindFrames) return;
    // A new start, at the depth the queue started with: the pulls' place between the show's
    // retraces has moved, so the depth they average out at is settled anew.
    const std::size_t skipped = available - startDepthFrames_;
    Skip(skipped);
    available = startDepthFrames_;
    pulledFrames_ = 0;
    averageStarted_ = false;
    settled_ = false;
    steering_ = 0;
    ++statistics_.catchUps;
    statistics_.skippedFrames += static_cast<std::int64_t>(skipped);
}

void PlayoutQueue::Pull(std::span<std::int16_t> out, Clock::time_point now) {
    const std::size_t frames = out.size() / channels_;
    std::size_t available = Available();
    // What a shortfall left unplayed is skipped, as far as that leaves enough for now.
    if (owedFrames_ > 0 && available > frames) {
        const auto skipped = std::min(static_cast<std::size_t>(owedFrames_), available - frames);
        Skip(skipped);
        owedFrames_ -= static_cast<std::int64_t>(skipped);
        available -= skipped;
    }
    CatchUp(available, now);
    // Owed frames count against the depth, since they will be skipped once there is enough.
    Steer(static_cast<std::int64_t>(available) - owedFrames_, frames);
    pulledFrames_ += static_cast<std::int64_t>(frames);

    // The missing frames become owed, to be skipped later so the music returns to the show's
    // clock.
    if (available < frames) {
        Take(out, available);
        for (std::size_t frame = available; frame < frames; ++frame) {
            std::copy_n(lastFrame_.begin(), channels_, out.begin() + static_cast<std::ptrdiff_t>(frame * channels_));
        }
        const auto missing = static_cast<std::int64_t>(frames - available);
        owedFrames_ += missing;
        ++statistics_.shortfalls;
        statistics_.missingFrames += missing;
        return;
    }
    const std::size_t half = frames / 2;
    const auto second = out.subspan(half * channels_);
    // Dropping reads frames + 1, so it needs one more than the buffer; the skipped frame sits
    // mid-buffer.
    if (steering_ > 0 && available > frames && half > 0) {
        Take(out, half);
        Skip(1);
        Take(second, frames - half);
        ++statistics_.droppedFrames;
    } else if (steering_ < 0 && half > 0) {
        Take(out, half);
        std::copy_n(lastFrame_.begin(), channels_, second.begin());
        Take(second.subspan(channels_), frames - half - 1);
        ++statistics_.repeatedFrames;
    } else {
        Take(out, frames);
    }
}

}  // namespace zavro
