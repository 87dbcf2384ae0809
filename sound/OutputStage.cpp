#include "sound/OutputStage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zavro {
namespace {

// A change of the whole volume range takes this long; smaller changes take less.
constexpr float kRampSeconds = 0.004f;

// The coefficient of a one-pole filter with its corner at `hz`; 0 turns the filter off.
float OnePoleCoefficient(int hz, int rate) {
    if (hz <= 0) return 0;
    return 1 - std::exp(-2 * std::numbers::pi_v<float> * static_cast<float>(hz) / static_cast<float>(rate));
}

float Gain(int volume) { return static_cast<float>(std::clamp(volume, 0, kMaxMusicVolume)) / kMaxMusicVolume; }

}  // namespace

void OutputStage::Configure(const OutputProfile& profile, int channels, int amplification, int volume) {
    channels_ = channels;
    amplification_ = static_cast<float>(amplification);
    gain_ = Gain(volume);
    rampStep_ = 1 / (kRampSeconds * static_cast<float>(profile.rate));
    bits_ = profile.bits;
    lowPassCoefficient_ = OnePoleCoefficient(profile.lowPassHz, profile.rate);
    highPassCoefficient_ = OnePoleCoefficient(profile.highPassHz, profile.rate);
    lowPassState_ = {};
    highPassState_ = {};
}

float OutputStage::Filter(float sample, std::size_t channel) {
    if (lowPassCoefficient_ > 0) {
        lowPassState_[channel] += lowPassCoefficient_ * (sample - lowPassState_[channel]);
        sample = lowPassState_[channel];
    }
    if (highPassCoefficient_ > 0) {
        // What a low-pass at the high-pass corner lets through is taken away.
        highPassState_[channel] += highPassCoefficient_ * (sample - highPassState_[channel]);
        sample -= highPassState_[channel];
    }
    return sample;
}

std::int16_t OutputStage::Quantise(float sample) const {
    // The device takes the top `bits_` bits: round to its step and keep the low bits zero.
    const float step = std::ldexp(1.0f, 16 - bits_);
    const float top = 32768 - step;
    const float value = std::clamp(std::nearbyint(sample * 32768 / step) * step, -32768.0f, top);
    return static_cast<std::int16_t>(value);
}

void OutputStage::Settle(int volume) { gain_ = Gain(volume); }

void OutputStage::Process(std::span<const float> mix, std::span<std::int16_t> out, int volume) {
    const float target = Gain(volume);
    const auto channels = static_cast<std::size_t>(channels_);
    for (std::size_t frame = 0; frame * channels < out.size(); ++frame) {
        if (gain_ < target) gain_ = std::min(target, gain_ + rampStep_);
        if (gain_ > target) gain_ = std::max(target, gain_ - rampStep_);
        for (std::size_t channel = 0; channel < channels; ++channel) {
            const std::size_t at = frame * channels + channel;
            out[at] = Quantise(Filter(mix[at] * gain_ * amplification_, channel));
        }
    }
}

}  // namespace zavro
