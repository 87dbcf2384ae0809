#pragma once

// The show's scenes, in the order the show runs them. Each takes the display as the one
// before left it and runs to its end at its own fixed pace.

namespace zavro {

void WarningScreen();
void CaptureGlyphs();
void RevealScene();

}  // namespace zavro
