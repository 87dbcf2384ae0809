/*
 * Maps control names to moves by a linear search of a fixed table, and applies the speed moves to
 * a slowdown factor.
 */
#include "host/director/DirectorMoves.h"

#include <algorithm>
#include <array>
#include <utility>

namespace zavro {
namespace {

constexpr std::array<std::pair<std::string_view, DirectorMove>, 7> kMoveNames{{
    {"forward", DirectorMove::Forward},
    {"back", DirectorMove::Back},
    {"next-scene", DirectorMove::NextScene},
    {"previous-scene", DirectorMove::PreviousScene},
    {"start", DirectorMove::ToStart},
    {"slower", DirectorMove::Slower},
    {"faster", DirectorMove::Faster},
}};

}  // namespace

std::optional<DirectorMove> DirectorMoveNamed(std::string_view name) {
    // Iterator algorithms, not ranges: the browser's standard library has no ranges::find.
    const auto found =
        std::find_if(kMoveNames.begin(), kMoveNames.end(), [&](const auto& named) { return named.first == name; });
    if (found == kMoveNames.end()) return std::nullopt;
    return found->second;
}

bool ChangesSpeed(DirectorMove move) { return move == DirectorMove::Slower || move == DirectorMove::Faster; }

int SlowdownAfter(DirectorMove move, int slowdown) {
    // Doubling is capped: 4 gives 8, and 8 stays 8.
    if (move == DirectorMove::Slower) return std::min(slowdown * 2, kMostSlowdown);
    // Halving stops at 1, normal speed: 3 gives 1, and 1 stays 1.
    if (move == DirectorMove::Faster) return std::max(slowdown / 2, 1);
    // Every other move leaves the slowdown as it was.
    return slowdown;
}

}  // namespace zavro
