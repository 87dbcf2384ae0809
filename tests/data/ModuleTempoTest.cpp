#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sound/ModuleDecoder.h"
#include "tests/TestSupport.h"

namespace zavro {
namespace {

constexpr int kCountingRate = 8000;

// How much of the show's music, in its own time, `seconds` of samples at `tempoFactor` play:
// the rows passed, each speed x 2.5 / tempo seconds long.
double MusicSecondsPlayed(double tempoFactor, int seconds) {
    std::unique_ptr<ModuleDecoder> module;
    std::string why;
    EXPECT_EQ(ModuleDecoder::Load(testing::ReadGeneratedFile("ZAVRO.004"), module, why), kModuleLoaded) << why;
    MixSettings settings;
    settings.rate = kCountingRate;
    settings.channels = 1;
    settings.interpolationTaps = 1;
    module->Configure(settings);
    module->Rewind();
    module->SetTempoFactor(tempoFactor);
    std::vector<float> mix(16);
    MusicPosition position = module->Position();
    double music = 0;
    for (std::int64_t done = 0; done < std::int64_t{seconds} * kCountingRate;
         done += static_cast<std::int64_t>(mix.size())) {
        module->Render(mix);
        const MusicPosition now = module->Position();
        if (now.order == position.order && now.row == position.row) continue;
        music += position.speed * 2.5 / position.tempo;
        position = now;
    }
    return music;
}

// Slow motion slows the music by its tempo: at half the tempo, half as far, a row either way.
TEST(ModuleTempo, AHalvedTempoFactorPlaysHalfAsMuchMusicInTheSameTime) {
    const double full = MusicSecondsPlayed(1.0, 30);
    EXPECT_NEAR(full, 30.0, 0.25);
    for (const double factor : {0.5, 0.125}) {
        EXPECT_NEAR(MusicSecondsPlayed(factor, 30), full * factor, 0.25) << factor;
    }
}

}  // namespace
}  // namespace zavro
