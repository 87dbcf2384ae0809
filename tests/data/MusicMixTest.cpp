// The soundtrack's mix as the first sound device plays it (44.1 kHz stereo, 8-tap
// interpolation, ramped volume changes): the intro keeps its level over its bar lines, the
// pads spread across the field, and neither the kick nor the mix carries DC or sub-bass.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "sound/ModuleDecoder.h"
#include "tests/TestSupport.h"
#include "tests/mix/MixMeasures.h"

namespace zavro {
namespace {

constexpr int kRate = 44100;
// 125 beats a minute at six ticks a row, sixteen rows a bar.
constexpr double kBarSeconds = 1.92;
constexpr int kBarsInTheSong = 80;
// The score's first channel.
constexpr int kKickChannel = 0;

std::unique_ptr<ModuleDecoder> LoadMusic(int voices) {
    std::unique_ptr<ModuleDecoder> decoder;
    std::string why;
    EXPECT_EQ(ModuleDecoder::Load(testing::ReadGeneratedFile("ZAVRO.004"), decoder, why), kModuleLoaded) << why;
    if (decoder) decoder->Configure({kRate, 2, 8, 100, true, voices});
    return decoder;
}

// `seconds` of stereo from where the decoder stands, added to `channels` (left, then right).
void Render(ModuleDecoder& decoder, double seconds, std::vector<std::vector<double>>& channels) {
    std::vector<float> block(2 * static_cast<std::size_t>(std::lround(seconds * kRate)));
    decoder.Render(block);
    channels.resize(2);
    for (std::size_t i = 0; i < block.size(); i += 2) {
        channels[0].push_back(block[i]);
        channels[1].push_back(block[i + 1]);
    }
}

MixMeasures Measure(ModuleDecoder& decoder, double seconds) {
    std::vector<std::vector<double>> channels;
    Render(decoder, seconds, channels);
    return MixMeasures(kRate, std::move(channels));
}

void Skip(ModuleDecoder& decoder, double seconds) {
    std::vector<float> block(2 * kRate);
    for (auto left = static_cast<std::size_t>(std::lround(seconds * kRate)); left > 0;) {
        const std::size_t frames = std::min<std::size_t>(left, kRate);
        decoder.Render(std::span(block).first(2 * frames));
        left -= frames;
    }
}

std::size_t FrameAt(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }

FrameSpan All(const MixMeasures& mix) { return {0, mix.Frames()}; }

// The level of the stretch as a sample value, in 16-bit steps like DcLsb.
double RmsLsb(const MixMeasures& mix, FrameSpan span) { return 32768 * std::pow(10.0, mix.RmsDbfs(span) / 20); }

TEST(MusicMixTest, TheSongKeepsItsTwelveChannelsAndItsEightyBars) {
    const std::unique_ptr<ModuleDecoder> decoder = LoadMusic(32);
    ASSERT_TRUE(decoder);
    EXPECT_EQ(decoder->Facts().channelPans.size(), 12u);
    EXPECT_NEAR(decoder->Facts().lengthSeconds, kBarsInTheSong * kBarSeconds, 0.01);
}

TEST(MusicMixTest, TheIntroKeepsItsLevelOverEveryBarLineAlsoWhenTheSongStartsOver) {
    const std::unique_ptr<ModuleDecoder> decoder = LoadMusic(32);
    ASSERT_TRUE(decoder);
    // The first four bars are the pads alone; their slow beating moves the level by a few dB.
    const MixMeasures intro = Measure(*decoder, 4 * kBarSeconds);
    for (const int bar : {1, 2, 3}) {
        const LevelDip dip = intro.DipAfter(FrameAt(bar * kBarSeconds));
        EXPECT_TRUE(dip.measured) << "bar line " << bar;
        EXPECT_GT(dip.depthDb, -8) << "bar line " << bar;
    }
    Skip(*decoder, decoder->Facts().lengthSeconds - 4 * kBarSeconds - 1);
    const MixMeasures again = Measure(*decoder, 1 + 4 * kBarSeconds);
    for (const int bar : {0, 1, 2, 3}) {
        const LevelDip dip = again.DipAfter(FrameAt(1 + bar * kBarSeconds));
        EXPECT_TRUE(dip.measured) << "bar line " << bar << " after the song started over";
        EXPECT_GT(dip.depthDb, -8) << "bar line " << bar << " after the song started over";
    }
}

TEST(MusicMixTest, TheIntroSpreadsAcrossTheField) {
    const std::unique_ptr<ModuleDecoder> decoder = LoadMusic(32);
    ASSERT_TRUE(decoder);
    // Its eight bars of pads, bells and hats; near mono would be above 0.9.
    const MixMeasures intro = Measure(*decoder, 8 * kBarSeconds);
    EXPECT_LT(intro.Correlation(All(intro)), 0.7);
}

TEST(MusicMixTest, TheKickCarriesNoDcAndNoSubBass) {
    // The kick alone, over the intro and the theme, where it plays a hit a beat.
    const std::unique_ptr<ModuleDecoder> decoder = LoadMusic(kKickChannel + 1);
    ASSERT_TRUE(decoder);
    const MixMeasures kick = Measure(*decoder, 24 * kBarSeconds);
    EXPECT_LT(std::abs(kick.DcLsb(All(kick)).front()), 3e-4 * RmsLsb(kick, All(kick)));
    EXPECT_LT(kick.LowFrequencyShares(All(kick)).below20Hz, 4e-4);
}

TEST(MusicMixTest, TheWholeSongCarriesNoDc) {
    const std::unique_ptr<ModuleDecoder> decoder = LoadMusic(32);
    ASSERT_TRUE(decoder);
    std::vector<std::vector<double>> channels;
    for (double second = 0; second < decoder->Facts().lengthSeconds; ++second) Render(*decoder, 1, channels);
    const MixMeasures song(kRate, std::move(channels));
    const std::vector<double> dc = song.DcLsb(All(song));
    EXPECT_LT(std::abs(dc.front() + dc.back()) / 2, 3e-3 * RmsLsb(song, All(song)));
}

}  // namespace
}  // namespace zavro
