#include "data/music/Synth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace zavro::data {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kKickHighPassHz = 28;

// A small, fixed random source: xorshift with a constant seed per sound.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1;
    }

private:
    std::uint32_t state_;
};

// One-pole filters, for shaping noise.
class OnePole {
public:
    OnePole(double cornerHz, double rate) : coefficient_(1 - std::exp(-kTwoPi * cornerHz / rate)) {}
    double LowPass(double x) { return state_ += coefficient_ * (x - state_); }
    double HighPass(double x) { return x - LowPass(x); }

private:
    double coefficient_;
    double state_ = 0;
};

double HarmonicLevel(Waveform waveform, int h) {
    switch (waveform) {
        case Waveform::Saw: return 1.0 / h;
        // A quarter-wide pulse: every fourth harmonic is missing.
        case Waveform::Pulse: return std::abs(std::sin(std::numbers::pi * h / 4)) / h;
    }
    return 0;
}

std::vector<float> Render(double seconds, const std::function<double(double)>& at) {
    std::vector<float> sound(static_cast<std::size_t>(seconds * kOneShotRate));
    for (std::size_t i = 0; i < sound.size(); ++i) sound[i] = static_cast<float>(at(static_cast<double>(i) / kOneShotRate));
    return sound;
}

// The six detuned square waves of an analogue cymbal, summed.
double Metal(double t, double scale) {
    constexpr double kPartials[] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
    double sum = 0;
    for (const double hz : kPartials) sum += std::sin(kTwoPi * hz * scale * t) >= 0 ? 1 : -1;
    return sum / 6;
}

// A second-order Butterworth high-pass, run over a whole sound.
void HighPass(std::vector<float>& sound, double cornerHz) {
    const double w = kTwoPi * cornerHz / kOneShotRate;
    const double alpha = std::sin(w) / std::numbers::sqrt2;
    const double a0 = 1 + alpha;
    const double b0 = (1 + std::cos(w)) / 2 / a0;
    const double b1 = -2 * b0;
    const double a1 = -2 * std::cos(w) / a0;
    const double a2 = (1 - alpha) / a0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (float& sample : sound) {
        const double x = sample;
        const double y = b0 * x + b1 * x1 + b0 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        sample = static_cast<float>(y);
    }
}

// Takes away what is left of the sound's mean, in the shape of one raised-cosine arch over
// its length, so it still starts and ends at silence.
void RemoveDc(std::vector<float>& sound) {
    std::vector<double> arch(sound.size());
    double sum = 0;
    double archSum = 0;
    for (std::size_t i = 0; i < sound.size(); ++i) {
        arch[i] = 0.5 - 0.5 * std::cos(kTwoPi * static_cast<double>(i) / static_cast<double>(sound.size()));
        sum += sound[i];
        archSum += arch[i];
    }
    if (archSum == 0) return;
    for (std::size_t i = 0; i < sound.size(); ++i) sound[i] -= static_cast<float>(sum / archSum * arch[i]);
}

// A short fade at the end, so no sound stops with a step, and no DC: a sound that is
// played over and over must not push the mix off its centre.
void Finish(std::vector<float>& sound) {
    const std::size_t edge = std::min<std::size_t>(sound.size() / 2, 64);
    for (std::size_t i = 0; i < edge; ++i) {
        const auto gain = static_cast<float>(i) / static_cast<float>(edge);
        sound[sound.size() - 1 - i] *= gain;
    }
    RemoveDc(sound);
}

// A note plays its loop from the start and is cut wherever the next note comes; what it
// adds to the mix's DC is the sum of the samples up to the cut. From a zero crossing a saw
// sums to more than nothing at every cut, so a bass line retriggered note after note drifts
// off centre. Starting the loop where the running sum meets its own mean makes the cuts
// leave no DC on average; the loop itself stays the same circle.
void StartWhereCutsLeaveNoDc(std::vector<float>& loop) {
    std::vector<double> runningSum(loop.size());
    double sum = 0;
    for (std::size_t n = 0; n < loop.size(); ++n) {
        runningSum[n] = sum;
        sum += loop[n];
    }
    double mean = 0;
    for (const double value : runningSum) mean += value;
    mean /= static_cast<double>(loop.size());
    const auto start = std::min_element(runningSum.begin(), runningSum.end(),
                                        [mean](double a, double b) { return std::abs(a - mean) < std::abs(b - mean); });
    std::rotate(loop.begin(), loop.begin() + (start - runningSum.begin()), loop.end());
}

}  // namespace

std::vector<float> SynthesiseLoop(const OscillatorLoop& oscillator) {
    const int firstCycles = oscillator.voiceCycles.front();
    const std::size_t length = static_cast<std::size_t>(oscillator.period) * static_cast<std::size_t>(firstCycles);
    std::vector<float> loop(length, 0.0f);
    Noise phases(0x5EED1234u);
    std::vector<double> level(static_cast<std::size_t>(oscillator.harmonics) + 1, 0);
    for (int h = 1; h <= oscillator.harmonics; ++h) {
        const double soften = oscillator.rolloff > 0 ? 1 / (1 + std::pow(h / oscillator.rolloff, 2)) : 1;
        level[static_cast<std::size_t>(h)] = HarmonicLevel(oscillator.waveform, h) * soften;
    }
    for (const int cycles : oscillator.voiceCycles) {
        for (int h = 1; h <= oscillator.harmonics; ++h) {
            const double amplitude = level[static_cast<std::size_t>(h)];
            if (amplitude == 0) continue;
            // Scattered phases keep the voices from lining up into one loud peak.
            const double phase = oscillator.voiceCycles.size() > 1 ? std::numbers::pi * (phases.Next() + 1) : 0;
            const double step = kTwoPi * h * cycles / static_cast<double>(length);
            for (std::size_t n = 0; n < length; ++n) {
                loop[n] += static_cast<float>(amplitude * std::sin(step * static_cast<double>(n) + phase));
            }
        }
    }
    StartWhereCutsLeaveNoDc(loop);
    return loop;
}

std::vector<float> Kick() {
    Noise noise(0x4B1C4u);
    double phase = 0;
    auto sound = Render(0.45, [&](double t) {
        const double hz = 55 + 120 * std::exp(-t / 0.03);
        phase += kTwoPi * hz / kOneShotRate;
        const double body = std::sin(phase) * std::exp(-t / 0.14) * std::min(1.0, t / 0.001);
        const double click = noise.Next() * 0.25 * std::exp(-t / 0.002);
        return std::tanh(1.8 * body) / std::tanh(1.8) + click;
    });
    // The body's first swing and its saturation leave a slow push below the pitch that no
    // speaker plays and that only eats headroom: the lowest bass and the DC go.
    HighPass(sound, kKickHighPassHz);
    Finish(sound);
    return sound;
}

std::vector<float> Snare() {
    Noise noise(0x5A4E3u);
    OnePole crisp(1800, kOneShotRate);
    OnePole soft(9000, kOneShotRate);
    auto sound = Render(0.32, [&](double t) {
        const double tone = (0.6 * std::sin(kTwoPi * 185 * t) + 0.4 * std::sin(kTwoPi * 330 * t)) * std::exp(-t / 0.045);
        const double rattle = soft.LowPass(crisp.HighPass(noise.Next())) * std::exp(-t / 0.11);
        return (0.55 * tone + 1.1 * rattle) * std::min(1.0, t / 0.0005);
    });
    Finish(sound);
    return sound;
}

std::vector<float> HiHat(double decaySeconds, double lengthSeconds) {
    Noise noise(0x4A7u);
    OnePole first(6500, kOneShotRate);
    OnePole second(6500, kOneShotRate);
    auto sound = Render(lengthSeconds, [&](double t) {
        const double hiss = 0.6 * Metal(t, 1.9) + 0.5 * noise.Next();
        return second.HighPass(first.HighPass(hiss)) * std::exp(-t / decaySeconds) * std::min(1.0, t / 0.0004);
    });
    Finish(sound);
    return sound;
}

std::vector<float> Crash() {
    Noise noise(0xC4A54u);
    OnePole first(3500, kOneShotRate);
    OnePole second(3500, kOneShotRate);
    OnePole air(14000, kOneShotRate);
    auto sound = Render(1.7, [&](double t) {
        const double wash = 0.45 * Metal(t, 2.7) + 0.35 * Metal(t, 4.1) + 0.8 * noise.Next();
        const double decay = 0.7 * std::exp(-t / 0.5) + 0.3 * std::exp(-t / 0.09);
        return air.LowPass(second.HighPass(first.HighPass(wash))) * decay * std::min(1.0, t / 0.001);
    });
    Finish(sound);
    return sound;
}

std::vector<float> Bell(double fundamentalHz) {
    auto sound = Render(1.5, [&](double t) {
        // Frequency modulation at an inharmonic ratio: the bright strike dies first.
        const double index = 3.2 * std::exp(-t / 0.25) + 0.4;
        const double strike = std::sin(kTwoPi * fundamentalHz * t + index * std::sin(kTwoPi * fundamentalHz * 3.5 * t));
        const double hum = 0.3 * std::sin(kTwoPi * fundamentalHz * 2 * t) * std::exp(-t / 0.3);
        return (strike * std::exp(-t / 0.55) + hum) * std::min(1.0, t / 0.001);
    });
    Finish(sound);
    return sound;
}

std::vector<std::int16_t> Normalised(const std::vector<float>& sound, double peak) {
    float loudest = 0;
    for (const float value : sound) loudest = std::max(loudest, std::abs(value));
    const double scale = loudest > 0 ? peak * 32767 / loudest : 0;
    std::vector<std::int16_t> samples(sound.size());
    std::transform(sound.begin(), sound.end(), samples.begin(),
                   [scale](float value) { return static_cast<std::int16_t>(std::lround(value * scale)); });
    return samples;
}

}  // namespace zavro::data
