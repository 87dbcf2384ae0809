#pragma once

// What one scene leaves for a later one: the glyph of every character code, captured from
// the screen once and drawn by the scroller. One SceneState is made for each run of the
// show and thrown away with it.

#include <array>
#include <cstddef>
#include <cstdint>

#include "video/RunScoped.h"

namespace zavro {

// The glyph of each character code as an 8 x 8 block image, 71 words per slot.
inline constexpr std::size_t kGlyphSlotWords = 71;

class SceneState : public RunScoped<SceneState> {
public:
    std::array<std::int16_t, kGlyphSlotWords * 256> GlyphSheet{};
};

// The scene state of the run in progress.
inline SceneState& TheScenes() { return SceneState::Current(); }

}  // namespace zavro
