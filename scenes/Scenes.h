#pragma once

// The show's scenes, in the order the show runs them. Each takes the display as the one
// before left it and runs to its end at its own fixed pace.

#include <string>

namespace zavro {

void WarningScreen();
void CaptureGlyphs();
void RevealScene();
void WipeScene();
void ChomperScene();
void ScrollerScene();
void BallScene();
void CounterScene();
void DotsScene();
void NoiseScene();
void FractalScene();
void FakeCrashScene();
void EndTextScene();

// The time of day as "hh:mm:ss", rounded to the nearest second.
std::string TimeOfDayText();
// The fractal of FractalScene, computed and written into video memory as it goes.
void DrawFractal();

}  // namespace zavro
