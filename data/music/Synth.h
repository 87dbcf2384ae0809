#pragma once

// The sounds of the soundtrack, made from nothing but arithmetic: band-limited oscillator
// loops for the pitched instruments, decaying noise and swept sines for the drums. Every
// random number comes from one seeded generator, so the sounds are the same every build.

#include <cstdint>
#include <vector>

namespace zavro::data {

// The rate at which one-shot sounds are made.
inline constexpr double kOneShotRate = 44100;

enum class Waveform { Saw, Pulse };

struct OscillatorLoop {
    Waveform waveform = Waveform::Saw;
    int period = 256;                 // samples per cycle of the first voice
    int harmonics = 32;               // none above this one, so high notes do not alias
    double rolloff = 0;               // > 0: harmonic h is softened by 1 / (1 + (h / rolloff)^2)
    std::vector<int> voiceCycles{1};  // cycles of each voice over the loop; the first sets the pitch
};

// One loop of the oscillator, `period` x the first voice's cycles long.
std::vector<float> SynthesiseLoop(const OscillatorLoop& oscillator);

// The drums and the bell, at kOneShotRate.
std::vector<float> Kick();
std::vector<float> Snare();
std::vector<float> HiHat(double decaySeconds, double lengthSeconds);
std::vector<float> Crash();
std::vector<float> Bell(double fundamentalHz);

// Scaled so the loudest sample is `peak` of full scale, as 16-bit values.
std::vector<std::int16_t> Normalised(const std::vector<float>& sound, double peak);

}  // namespace zavro::data
