#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/headless/MemoryDataFolder.h"
#include "host/present/RetraceRender.h"
#include "sound/DriverPack.h"
#include "sound/ModuleDecoder.h"
#include "tests/TestSupport.h"

namespace zavro {
namespace {

// The title screen's keys and where their driver images are in the pack.
const std::map<int, std::int32_t> kDriverOffsets = {{1, 34830}, {2, 45260}, {3, 55707}, {4, 23414}, {5, 0}, {6, 12278}};

// A whole show, and a little more.
constexpr std::int64_t kShowRetraces = 20000;

// How far the music has got, in its own time, against the frames rendered at `rate` by the
// end of a show: at the start of each row the rows before it have taken speed x 2.5 / tempo
// seconds each, whatever the rate. Returns the samples' time minus the music's at the last
// row start, in seconds, to the nearest few frames.
double MusicLagAtShowEnd(const std::vector<std::uint8_t>& moduleBytes, int rate) {
    std::unique_ptr<ModuleDecoder> module;
    std::string why;
    EXPECT_EQ(ModuleDecoder::Load(moduleBytes, module, why), kModuleLoaded) << why;
    MixSettings settings;
    settings.rate = rate;
    settings.channels = 1;
    settings.interpolationTaps = 1;
    module->Configure(settings);
    module->Rewind();
    constexpr std::size_t kStep = 16;
    std::vector<float> mix(kStep);
    const std::int64_t frames = RetraceRender::FramesDueBy(kShowRetraces, rate);
    MusicPosition position = module->Position();
    double musicSeconds = 0;
    double lag = 0;
    for (std::int64_t done = 0; done < frames; done += kStep) {
        module->Render(mix);
        const MusicPosition now = module->Position();
        if (now.order == position.order && now.row == position.row) continue;
        musicSeconds += position.speed * 2.5 / position.tempo;
        lag = static_cast<double>(done + kStep) / rate - musicSeconds;
        position = now;
    }
    return lag;
}

TEST(ProfileTiming, EveryDeviceKeepsTheMusicOnTheShowsClockToTheEnd) {
    const std::vector<std::uint8_t> pack = testing::ReadGeneratedFile("ZAVRO.003");
    const std::vector<std::uint8_t> moduleBytes = testing::ReadGeneratedFile("ZAVRO.004");
    std::map<int, double> lags;
    for (const auto& [key, offset] : kDriverOffsets) {
        const DriverLoad load = ParseDriverImage(std::span(pack).subspan(static_cast<std::size_t>(offset)));
        ASSERT_EQ(load.code, kDriverReady) << key;
        lags[key] = MusicLagAtShowEnd(moduleBytes, load.image.profile.rate);
    }
    for (const auto& [key, lag] : lags) {
        // One block of rendering apart at most: 16 frames, 1.5 ms at the lowest rate.
        EXPECT_NEAR(lag, lags.at(1), 0.003) << "device " << key;
    }
}

}  // namespace
}  // namespace zavro
