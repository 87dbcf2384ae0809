// The director's keys: which command each press gives.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/window/director/DirectorControls.h"

namespace zavro {
namespace {

// Each case hands one KeyPress to DirectorCommandFor and compares the whole command: a plain or
// shifted g gives SaveSceneGif, while the held-down press (third field true) or Ctrl, Alt or the
// logo modifier gives std::monostate, no command.
TEST(DirectorKeysTest, GSavesTheScenesGifOncePerPressAndNotWithCtrlAltOrTheLogoKey) {
    struct Case {
        std::string name;
        KeyPress press;
        DirectorCommand command;
    };
    const std::vector<Case> cases = {
        {"g", {SDLK_g, KMOD_NONE, false}, SaveSceneGif{}},
        {"shift+g", {SDLK_g, KMOD_LSHIFT, false}, SaveSceneGif{}},
        {"g held down", {SDLK_g, KMOD_NONE, true}, std::monostate{}},
        {"ctrl+g", {SDLK_g, KMOD_LCTRL, false}, std::monostate{}},
        {"alt+g", {SDLK_g, KMOD_LALT, false}, std::monostate{}},
        {"logo+g", {SDLK_g, KMOD_LGUI, false}, std::monostate{}},
    };
    for (const Case& c : cases) {
        // Tags any failure with the case's name, so the failing key combination shows.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DirectorCommandFor(c.press), c.command);
    }
}

}  // namespace
}  // namespace zavro
