#pragma once

// Most picture scenes open by lighting a few palette entries one after another, each faded
// up from black on its own and followed by a pause, before anything else moves.

#include <span>

namespace zavro {

struct Highlight {
    int entry, red, green, blue;
    int pause;  // WaitRetraces argument after the fade: pause + 1 retraces
};

void BringUp(const Highlight& highlight);
void BringUpAll(std::span<const Highlight> highlights);

// Fades every entry of ShadowPalette up from black over 64 retraces except the listed
// ones, which keep whatever the DAC shows for them (each entry gets its own index write).
void FadeInAllBut(std::span<const int> untouched);

}  // namespace zavro
