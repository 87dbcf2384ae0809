/*
 * Checks the generated music module ZAVRO.004 two ways. The first test loads it through the sound
 * kit, with the driver pack ZAVRO.003 loaded first, and reads the channel map and length out of
 * the module header the kit fills. The second renders it with ModuleDecoder for its whole length
 * plus three seconds, measuring the peak and counting silent seconds. The fixture copies the
 * module into the test's files before each test.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "sound/ModuleDecoder.h"
#include "sound/SoundKit.h"
#include "sound/SoundState.h"
#include "tests/TestSupport.h"
#include "video/Files.h"

namespace zavro {
namespace {

constexpr int kRenderRate = 44100;

class MusicModuleTest : public testing::ShowTest {
protected:
    MusicModuleTest() { files.CopyGeneratedFile("ZAVRO.004"); }
};

TEST_F(MusicModuleTest, TheKitLoadsItWithAtLeastSixChannelsAndTwoMinutesBeforeItLoops) {
    std::int16_t baseIo = -1;
    std::uint8_t irq = 255;
    std::uint8_t dma = 255;
    files.CopyGeneratedFile("ZAVRO.003");
    // The three settings go in as lvalues, so the call is free to write them; these are the values
    // it starts from.
    ASSERT_EQ(SndLoadDriver("ZAVRO.003", 34830, 44, 4096, baseIo, irq, dma), 0);
    OpenBinaryFileAs(1, "ZAVRO.004");
    std::int16_t status = 0;
    ASSERT_EQ(SndLoadModule(static_cast<std::int16_t>(FileHandle(1)), 0, status, TheSound().ModuleHeader), 0);

    // A channel counts as used when its map entry differs from kUnusedChannel.
    const auto channelMap = std::span(TheSound().ModuleHeader).subspan(kChannelMapOffset, kChannelMapSize);
    EXPECT_GE(std::count_if(channelMap.begin(), channelMap.end(), [](std::uint8_t e) { return e != kUnusedChannel; }),
              6);
    // The four bytes are read as a little-endian 32-bit value. The top byte is cast before its
    // shift because a promoted int shifted by 24 would overflow for bytes of 0x80 and above.
    const std::uint32_t milliseconds = TheSound().ModuleHeader[49] | TheSound().ModuleHeader[50] << 8 |
                                       TheSound().ModuleHeader[51] << 16 |
                                       static_cast<std::uint32_t>(TheSound().ModuleHeader[52]) << 24;
    EXPECT_GE(milliseconds, 120000u);
}

TEST_F(MusicModuleTest, ItHasSeveralSectionsPlaysWithoutClippingAndLoopsForEver) {
    const std::vector<std::uint8_t> bytes = files.ReadFile("ZAVRO.004");
    std::unique_ptr<ModuleDecoder> decoder;
    std::string why;
    ASSERT_EQ(ModuleDecoder::Load(bytes, decoder, why), kModuleLoaded) << why;
    const ModuleFacts& facts = decoder->Facts();
    EXPECT_EQ(facts.format, "xm");
    EXPECT_GE(facts.orders, 16);
    EXPECT_GE(facts.patterns, 8) << "sections that differ, not one pattern over and over";

    decoder->Configure({kRenderRate, 2, 8, 100, true, 32});
    std::vector<float> block(2 * kRenderRate);
    // Rounding the length up and rendering three seconds more carries the decoder past its loop
    // point.
    const int seconds = static_cast<int>(std::ceil(facts.lengthSeconds));
    float peak = 0;
    int silentSeconds = 0;
    for (int second = 0; second < seconds + 3; ++second) {
        // Each Render fills one block, and the loop counts each block as one second.
        decoder->Render(block);
        float loudest = 0;
        for (const float sample : block) loudest = std::max(loudest, std::abs(sample));
        peak = std::max(peak, loudest);
        // A second is silent when no sample in it reaches 0.01 in magnitude, so even one quiet
        // second after the loop fails the test.
        if (loudest < 0.01f) ++silentSeconds;
    }
    EXPECT_LT(peak, 0.95f) << "the loudest moment leaves headroom";
    EXPECT_GT(peak, 0.3f);
    EXPECT_EQ(silentSeconds, 0) << "no second of silence, before the loop or after it";
}

}  // namespace
}  // namespace zavro
