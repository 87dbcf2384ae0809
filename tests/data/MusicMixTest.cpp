// The soundtrack's mix as the first sound device plays it (44.1 kHz stereo, 8-tap
// interpolation, ramped volume changes): the intro keeps its level over its bar lines, the
// pads spread across the field, and neither the kick nor the mix carries DC or sub-bass.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <span>
#include <vector>

#include "sound/ModuleDecoder.h"
#include "tests/TestSupport.h"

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

// `seconds` of stereo from where the decoder stands, as left and right.
struct Stereo {
    std::vector<double> left;
    std::vector<double> right;
};

Stereo Render(ModuleDecoder& decoder, double seconds) {
    std::vector<float> block(2 * static_cast<std::size_t>(std::lround(seconds * kRate)));
    decoder.Render(block);
    Stereo sound;
    for (std::size_t i = 0; i < block.size(); i += 2) {
        sound.left.push_back(block[i]);
        sound.right.push_back(block[i + 1]);
    }
    return sound;
}

void Skip(ModuleDecoder& decoder, double seconds) {
    std::vector<float> block(2 * kRate);
    for (auto left = static_cast<std::size_t>(std::lround(seconds * kRate)); left > 0;) {
        const std::size_t frames = std::min<std::size_t>(left, kRate);
        decoder.Render(std::span(block).first(2 * frames));
        left -= frames;
    }
}

double MeanSquare(const Stereo& sound, double from, double to) {
    const auto first = static_cast<std::size_t>(from * kRate);
    const auto last = std::min(sound.left.size(), static_cast<std::size_t>(to * kRate));
    double sum = 0;
    for (std::size_t i = first; i < last; ++i) sum += sound.left[i] * sound.left[i] + sound.right[i] * sound.right[i];
    return sum / static_cast<double>(2 * (last - first));
}

// How far the level falls in the 200 ms after `at` (the quietest 20 ms), in dB against the
// 90 ms before it: negative for a dip.
double DipAfter(const Stereo& sound, double at) {
    const double before = MeanSquare(sound, at - 0.1, at - 0.01);
    double lowest = before;
    for (double from = at; from < at + 0.2; from += 0.005)
        lowest = std::min(lowest, MeanSquare(sound, from, from + 0.02));
    return 10 * std::log10(lowest / before);
}

double Correlation(const Stereo& sound) {
    double both = 0, left = 0, right = 0;
    for (std::size_t i = 0; i < sound.left.size(); ++i) {
        both += sound.left[i] * sound.right[i];
        left += sound.left[i] * sound.left[i];
        right += sound.right[i] * sound.right[i];
    }
    return both / std::sqrt(left * right);
}

double Mean(const std::vector<double>& samples) {
    double sum = 0;
    for (const double sample : samples) sum += sample;
    return sum / static_cast<double>(samples.size());
}

double Rms(const std::vector<double>& samples) {
    double sum = 0;
    for (const double sample : samples) sum += sample * sample;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

// The share of the energy below `cornerHz`: what a fourth-order Butterworth low-pass lets
// through.
double ShareBelow(const std::vector<double>& samples, double cornerHz) {
    struct Section {
        double b0, b1, b2, a1, a2;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        double operator()(double x) {
            const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            return y;
        }
    };
    const auto lowPass = [&](double q) {
        const double w = 2 * std::numbers::pi * cornerHz / kRate;
        const double alpha = std::sin(w) / (2 * q);
        const double a0 = 1 + alpha;
        const double b = (1 - std::cos(w)) / 2 / a0;
        return Section{b, 2 * b, b, -2 * std::cos(w) / a0, (1 - alpha) / a0};
    };
    Section first = lowPass(0.5412);
    Section second = lowPass(1.3066);
    double low = 0, all = 0;
    for (const double sample : samples) {
        const double filtered = second(first(sample));
        low += filtered * filtered;
        all += sample * sample;
    }
    return low / all;
}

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
    const Stereo intro = Render(*decoder, 4 * kBarSeconds);
    for (const int bar : {1, 2, 3}) EXPECT_GT(DipAfter(intro, bar * kBarSeconds), -8) << "bar line " << bar;
    Skip(*decoder, decoder->Facts().lengthSeconds - 4 * kBarSeconds - 1);
    const Stereo again = Render(*decoder, 1 + 4 * kBarSeconds);
    for (const int bar : {0, 1, 2, 3}) {
        EXPECT_GT(DipAfter(again, 1 + bar * kBarSeconds), -8) << "bar line " << bar << " after the song started over";
    }
}

TEST(MusicMixTest, TheIntroSpreadsAcrossTheField) {
    const std::unique_ptr<ModuleDecoder> decoder = LoadMusic(32);
    ASSERT_TRUE(decoder);
    // Its eight bars of pads, bells and hats; near mono would be above 0.9.
    EXPECT_LT(Correlation(Render(*decoder, 8 * kBarSeconds)), 0.7);
}

TEST(MusicMixTest, TheKickCarriesNoDcAndNoSubBass) {
    // The kick alone, over the intro and the theme, where it plays a hit a beat.
    const std::unique_ptr<ModuleDecoder> decoder = LoadMusic(kKickChannel + 1);
    ASSERT_TRUE(decoder);
    const Stereo kick = Render(*decoder, 24 * kBarSeconds);
    EXPECT_LT(std::abs(Mean(kick.left)), 3e-4 * Rms(kick.left));
    EXPECT_LT(ShareBelow(kick.left, 20), 4e-4);
}

TEST(MusicMixTest, TheWholeSongCarriesNoDc) {
    const std::unique_ptr<ModuleDecoder> decoder = LoadMusic(32);
    ASSERT_TRUE(decoder);
    double sum = 0, squares = 0, count = 0;
    for (double second = 0; second < decoder->Facts().lengthSeconds; ++second) {
        const Stereo part = Render(*decoder, 1);
        for (const auto* side : {&part.left, &part.right}) {
            for (const double sample : *side) {
                sum += sample;
                squares += sample * sample;
            }
            count += static_cast<double>(side->size());
        }
    }
    EXPECT_LT(std::abs(sum / count), 3e-3 * std::sqrt(squares / count));
}

}  // namespace
}  // namespace zavro
