// The driver pack ZAVRO.003: six driver images, one per sound device of the title menu, at
// the offsets the title screen hands to the kit. Each device sounds the way its kind did:
// the cheaper the card, the lower the rate and resolution and the duller its filter.
//
// Every rate is a whole number of frames per tick of the music (a tick lasts 2.5 / tempo
// seconds, 1/50 s at the score's tempo 125), since the player makes each tick a whole number
// of frames: at 11,025 Hz a tick of 220.5 frames would play as 220, and the music would run
// 0.23 % fast, half a second ahead of the show by its end.

#include <algorithm>
#include <array>
#include <cstdint>

#include "data/Recipes.h"
#include "sound/DriverPack.h"

namespace zavro::data {
namespace {

struct PackedDriver {
    std::int32_t offset;
    DriverImage image;
};

// In file order: the keys "5", "6", "4", "1", "2", "3".
const std::array<PackedDriver, 6> kDrivers = {{
    // An early 8-bit card: low rate, no interpolation, its output filter shuts out the hiss.
    {0, {"Lo-fi: 8-bit mono 11 kHz", {11000, 8, 1, 1, 100, 4000, 0}, 0x220, 7, 1}},
    // The PC speaker driven by pulse widths: 6 bits at best, no bass from its little cone,
    // and the top rolled off by the speaker itself. No dither: the noise is its sound.
    {12278, {"Beeper: PC speaker", {16000, 6, 1, 1, 100, 5000, 300}, 0x61, 0, 255}},
    {23414, {"Radio: 8-bit mono 22 kHz", {22050, 8, 1, 2, 100, 8000, 0}, 0x220, 5, 1}},
    {34830, {"Smooth: 16-bit stereo 44 kHz", {44100, 16, 2, 8, 100, 0, 0}, 0x220, 5, 5}},
    // The same card mixing without interpolation: the samples' steps ring out bright.
    {45260, {"Crisp: 16-bit stereo 44 kHz", {44100, 16, 2, 1, 100, 0, 0}, 0x240, 11, 1}},
    // A stereo 8-bit card at half the rate.
    {55707, {"Warm: 8-bit stereo 22 kHz", {22050, 8, 2, 2, 100, 9000, 0}, 0x220, 5, 1}},
}};

FileBytes MakeDriverPack() {
    FileBytes pack;
    for (const PackedDriver& driver : kDrivers) {
        const std::vector<std::uint8_t> image = EncodeDriverImage(driver.image);
        const auto at = static_cast<std::size_t>(driver.offset);
        pack.resize(std::max(pack.size(), at + image.size()), 0);
        std::copy(image.begin(), image.end(), pack.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return pack;
}

const RecipeRegistration kDriverPack{"ZAVRO.003", MakeDriverPack};

}  // namespace
}  // namespace zavro::data
