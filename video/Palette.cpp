/*
 * Palette effects built on the DAC ports and the shadow arrays. Fades and cycling recompute
 * components from the shadow palette after a retrace, while the ramp and black-out routines write
 * the DAC without touching the shadow. Each full pass sets the write index to 0 first, because
 * every component write advances it.
 */
#include "video/Palette.h"

#include <algorithm>

#include "video/Dac.h"
#include "video/Machine.h"
#include "video/RuntimeError.h"

namespace zavro {

namespace {

constexpr int kLevels = 64;
constexpr int kBrightest = 63;

// The component a fade at level n writes for the shadow value c.
int FadedComponent(int mode, int component, int level) {
    // Black fades subtract the level and floor the result at 0, while white fades raise each
    // component to at least the level. For component 40 at level 63 these give 0 and 63; at level
    // 0 both give 40.
    if (mode == FadeInFromBlack || mode == FadeOutToBlack) return std::max(component - level, 0);
    return std::max(component, level);
}

void WriteShadowEntry(std::size_t entry) {
    WriteDacComponent(TheMachine().ShadowRed[entry]);
    WriteDacComponent(TheMachine().ShadowGreen[entry]);
    WriteDacComponent(TheMachine().ShadowBlue[entry]);
}

}  // namespace

void BlackOutDac() {
    SetDacWriteIndex(0);
    for (int component = 0; component < 768; ++component) WriteDacComponent(0);
}

void ClearShadowPalette() {
    TheMachine().ShadowRed.fill(0);
    TheMachine().ShadowGreen.fill(0);
    TheMachine().ShadowBlue.fill(0);
}

void FadePalette(int mode) {
    if (mode < FadeInFromBlack || mode > FadeOutToWhite) return;
    // Fade-ins run the level from 63 down to 0, so their last pass writes the shadow palette
    // unchanged. Fade-outs run it up to 63, ending at black or white. Either way the fade takes 64
    // retraces.
    const bool levelFalls = mode == FadeInFromBlack || mode == FadeInFromWhite;
    for (int step = 0; step < kLevels; ++step) {
        const int level = levelFalls ? kBrightest - step : step;
        // The index is set before the retrace wait, so the 768 writes follow the retrace at once.
        SetDacWriteIndex(0);
        WaitRetrace();
        for (std::size_t entry = 0; entry < 256; ++entry) {
            WriteDacComponent(FadedComponent(mode, TheMachine().ShadowRed[entry], level));
            WriteDacComponent(FadedComponent(mode, TheMachine().ShadowGreen[entry], level));
            WriteDacComponent(FadedComponent(mode, TheMachine().ShadowBlue[entry], level));
        }
    }
}

void FadeInEntry(int index, int red, int green, int blue) {
    if (index < 0 || index > 255) FatalRuntimeError(kIllegalFunctionCall);
    const auto entry = static_cast<std::size_t>(index);
    TheMachine().ShadowRed[entry] = static_cast<std::int16_t>(red);
    TheMachine().ShadowGreen[entry] = static_cast<std::int16_t>(green);
    TheMachine().ShadowBlue[entry] = static_cast<std::int16_t>(blue);
    // Only this entry changes; its index is set again on each of the 64 steps because the three
    // writes move it on.
    for (int level = kBrightest; level >= 0; --level) {
        WaitRetrace();
        SetDacWriteIndex(index);
        WriteDacComponent(std::max(TheMachine().ShadowRed[entry] - level, 0));
        WriteDacComponent(std::max(TheMachine().ShadowGreen[entry] - level, 0));
        WriteDacComponent(std::max(TheMachine().ShadowBlue[entry] - level, 0));
    }
}

void ReadPalette() {
    SetDacReadIndex(0);
    for (std::size_t entry = 0; entry < 256; ++entry) {
        TheMachine().ShadowRed[entry] = static_cast<std::int16_t>(ReadDacComponent());
        TheMachine().ShadowGreen[entry] = static_cast<std::int16_t>(ReadDacComponent());
        TheMachine().ShadowBlue[entry] = static_cast<std::int16_t>(ReadDacComponent());
    }
}

void SetRampPalette() {
    // Ten ramps of 32 entries in one run of writes: the write position wraps after entry
    // 255, so the last two ramps land on entries 0 to 63 over the two written first.
    struct Ramp {
        int redPerStep, greenPerStep, bluePerStep;
        bool falling;
    };
    constexpr std::array<Ramp, 10> kRamps = {{{0, 2, 0, false},
                                              {0, 2, 0, true},
                                              {0, 0, 2, false},
                                              {0, 0, 2, true},
                                              {1, 0, 2, false},
                                              {1, 0, 2, true},
                                              {2, 0, 0, false},
                                              {2, 0, 0, true},
                                              {0, 1, 2, false},
                                              {0, 1, 2, true}}};
    SetDacWriteIndex(0);
    for (const Ramp& ramp : kRamps) {
        // A step of 2 per component spans 0 to 62 and a step of 1 spans 0 to 31; a falling ramp
        // writes the same values from its top down.
        for (int j = 0; j < 32; ++j) {
            const int step = ramp.falling ? 31 - j : j;
            WriteDacComponent(ramp.redPerStep * step);
            WriteDacComponent(ramp.greenPerStep * step);
            WriteDacComponent(ramp.bluePerStep * step);
        }
    }
}

void CyclePalette(int first, int last) {
    if (first < 0 || last > 255 || first > last) FatalRuntimeError(kIllegalFunctionCall);
    const auto low = static_cast<std::size_t>(first);
    const auto high = static_cast<std::size_t>(last);
    // Rotates left by one within first..last: with first 1 and last 3, entries a, b, c become b,
    // c, a. Equal bounds change nothing but still rewrite the DAC.
    std::rotate(TheMachine().ShadowRed.begin() + low, TheMachine().ShadowRed.begin() + low + 1, TheMachine().ShadowRed.begin() + high + 1);
    std::rotate(TheMachine().ShadowGreen.begin() + low, TheMachine().ShadowGreen.begin() + low + 1, TheMachine().ShadowGreen.begin() + high + 1);
    std::rotate(TheMachine().ShadowBlue.begin() + low, TheMachine().ShadowBlue.begin() + low + 1, TheMachine().ShadowBlue.begin() + high + 1);
    SetDacWriteIndex(0);
    WaitRetrace();
    // The whole shadow palette is rewritten, not just the cycled range.
    for (std::size_t entry = 0; entry < 256; ++entry) WriteShadowEntry(entry);
}

}  // namespace zavro
