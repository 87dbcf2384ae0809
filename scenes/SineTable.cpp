#include "scenes/SineTable.h"

#include <cmath>

namespace zavro {
namespace {
// A full turn as the show has always written it; it differs from 2 pi by less than 2e-10,
// which changes no table entry.
constexpr long double kFullTurn = 6.283185307L;
}  // namespace

const std::array<std::int16_t, 257> SineTable = BuildSineTable();

std::array<std::int16_t, 257> BuildSineTable() {
    std::array<std::int16_t, 257> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        const long double angle = (static_cast<long double>(i) * kFullTurn) / 128;
        table[i] = static_cast<std::int16_t>(std::nearbyint(32 * std::sin(angle)));
    }
    return table;
}

float AngleToRadians(const std::int16_t& angle) {
    return static_cast<float>(static_cast<long double>(angle) / 360 * kFullTurn);
}

}  // namespace zavro
