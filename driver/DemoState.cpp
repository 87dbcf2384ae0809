#include "driver/DemoState.h"

#include <cmath>

namespace zavro {

std::int16_t SoundOff = 0;
std::int16_t MusicOn = 0;
std::int32_t DriverOffset = 0;
std::array<std::uint8_t, kModuleHeaderSize> ModuleHeader{};
std::array<std::int16_t, 257> SineTable{};
std::array<std::int16_t, kGlyphSlotWords * 256> GlyphSheet{};

namespace {
// A full turn as the show has always written it; it differs from 2 pi by less than 2e-10,
// which changes no table entry.
constexpr long double kFullTurn = 6.283185307L;
}  // namespace

void BuildSineTable() {
    for (std::size_t i = 0; i < SineTable.size(); ++i) {
        const long double angle = (static_cast<long double>(i) * kFullTurn) / 128;
        SineTable[i] = static_cast<std::int16_t>(std::nearbyint(32 * std::sin(angle)));
    }
}

float AngleToRadians(const std::int16_t& angle) {
    return static_cast<float>(static_cast<long double>(angle) / 360 * kFullTurn);
}

void ResetDemoState() {
    SoundOff = 0;
    MusicOn = 0;
    DriverOffset = 0;
    ModuleHeader.fill(0);
    SineTable.fill(0);
    GlyphSheet.fill(0);
}

}  // namespace zavro
