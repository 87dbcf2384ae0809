#pragma once

// What happens to the mix on its way to the device: the music volume, moved smoothly to its
// new value over a few milliseconds so a change never clicks; the amplification; the
// device's own filters; and the device's resolution, rounded without dither as the cards of
// the time did.

#include <array>
#include <cstdint>
#include <span>

#include "sound/DriverPack.h"

namespace zavro {

inline constexpr int kMaxMusicVolume = 63;

class OutputStage {
public:
    // `channels` may be fewer than the profile's when the program asked for mono.
    void Configure(const OutputProfile& profile, int channels, int amplification, int volume);

    // The volume stands at `volume` at once, as it does once a change has run its course.
    void Settle(int volume);

    // Turns the float mix (interleaved, nominally -1..1) into device samples, moving the
    // volume toward `volume` (0..63) as it goes.
    void Process(std::span<const float> mix, std::span<std::int16_t> out, int volume);

private:
    float Filter(float sample, std::size_t channel);
    std::int16_t Quantise(float sample) const;

    int channels_ = 1;
    float amplification_ = 1;
    float gain_ = 1;
    float rampStep_ = 1;
    int bits_ = 16;
    float lowPassCoefficient_ = 0;
    float highPassCoefficient_ = 0;
    std::array<float, 2> lowPassState_{};
    std::array<float, 2> highPassState_{};
};

}  // namespace zavro
