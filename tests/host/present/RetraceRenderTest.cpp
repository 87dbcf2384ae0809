#include "host/present/RetraceRender.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

namespace zavro {
namespace {

// Counts what it is asked for, and keeps the tempo it was last given.
class CountingSource final : public AudioSource {
public:
    void Render(std::span<std::int16_t> samples) override { rendered += static_cast<std::int64_t>(samples.size()); }
    void Skip(std::int64_t frames) override { skipped += frames; }
    void SetTempo(double factor) override { tempo = factor; }

    std::int64_t rendered = 0;
    std::int64_t skipped = 0;
    double tempo = 1.0;
};

constexpr AudioFormat kFormat{.rate = 44100, .channels = 2, .bits = 16};

struct Slowdown {
    int slowdown;
    double tempo;
};

// From the retrace where slow motion starts, each retrace brings 44100 x slowdown / 70 frames,
// rounded either way, and ten minutes of retraces bring them all, not a frame more or less.
TEST(RetraceRender, SlowMotionStretchesEachRetraceExactlyAndWithoutDrift) {
    constexpr std::int64_t kSlowFrom = 1001;  // 630.63 frames into the music at the speed of 1
    constexpr std::int64_t kRetraces = 70 * 600;
    for (const Slowdown row : {Slowdown{1, 1.0}, {2, 0.5}, {4, 0.25}, {8, 0.125}}) {
        SCOPED_TRACE(row.slowdown);
        CountingSource source;
        RetraceRender render;
        render.Begin(kFormat, source, 0);
        std::int64_t frames = 0;
        const auto sink = [&](std::int64_t firstFrame, std::span<const std::int16_t> samples) {
            EXPECT_EQ(firstFrame, frames);
            frames += static_cast<std::int64_t>(samples.size()) / kFormat.channels;
        };
        render.RenderTo(kSlowFrom, sink);
        const std::int64_t atChange = frames;
        EXPECT_EQ(atChange, RetraceRender::FramesDueBy(kSlowFrom, kFormat.rate));
        render.SetSlowdown(row.slowdown);
        EXPECT_EQ(source.tempo, row.tempo);
        const double perRetrace = kFormat.rate * row.slowdown / 70.0;
        for (std::int64_t retrace = kSlowFrom + 1; retrace <= kSlowFrom + kRetraces; ++retrace) {
            const std::int64_t before = frames;
            render.RenderTo(retrace, sink);
            const auto step = static_cast<double>(frames - before);
            ASSERT_GE(step, perRetrace - 1) << retrace;
            ASSERT_LE(step, perRetrace + 1) << retrace;
        }
        EXPECT_EQ(frames - atChange, std::int64_t{600} * kFormat.rate * row.slowdown);
        EXPECT_EQ(source.rendered, frames * kFormat.channels);
    }
}

// Back at the speed of 1, and skipping, the count goes on from where the slow motion left it.
TEST(RetraceRender, BackToFullSpeedTheCountGoesOnFromTheSlowMotionsEnd) {
    CountingSource source;
    RetraceRender render;
    render.Begin(kFormat, source, 0);
    render.SetSlowdown(4);
    render.RenderTo(70, nullptr);
    EXPECT_EQ(source.skipped, 4 * kFormat.rate);
    render.SetSlowdown(1);
    EXPECT_EQ(source.tempo, 1.0);
    render.RenderTo(140, nullptr);
    EXPECT_EQ(source.skipped, 5 * kFormat.rate);
    // A new beginning is at the speed of 1, counted from retrace 0 again.
    render.SetSlowdown(2);
    render.Begin(kFormat, source, 70);
    EXPECT_EQ(source.tempo, 1.0);
    render.RenderTo(140, nullptr);
    EXPECT_EQ(source.skipped, 6 * kFormat.rate);
}

}  // namespace
}  // namespace zavro
