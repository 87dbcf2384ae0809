#pragma once

// The retrace wait, the program's own copy of the palette and the palette routines the
// scenes share. All colour effects reprogram the DAC; pixels stay as they are.

#include <array>
#include <cstdint>

namespace zavro {

// ShadowRed, ShadowGreen and ShadowBlue, the program's copy of the palette, are the
// machine's (see Machine).

// The argument of FadePalette.
enum FadeMode : int { FadeInFromBlack = 1, FadeOutToBlack = 2, FadeInFromWhite = 3, FadeOutToWhite = 4 };

// Returns at the start of the next vertical retrace, 70 of which come every second.
void WaitRetrace();
// Waits for n + 1 retrace starts; a negative n does not wait.
void WaitRetraces(int n);

void BlackOutDac();
void ClearShadowPalette();
void FadePalette(int mode);
void FadeInEntry(int index, int red, int green, int blue);
void ReadPalette();
void SetRampPalette();
void CyclePalette(int first, int last);

}  // namespace zavro
