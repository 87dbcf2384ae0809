#pragma once

// Most picture scenes open by lighting a few palette entries one after another, each faded
// up from black on its own and followed by a pause, before anything else moves.

#include <array>
#include <span>

namespace zavro {

struct Highlight {
    int entry, red, green, blue;
    int pause;  // WaitRetraces argument after the fade: pause + 1 retraces
};

// The green, grey and white in which the stage pictures of the later scenes are drawn,
// lit in this order before each of those scenes starts to move.
inline constexpr std::array<Highlight, 3> kStageLights = {{
    {16, 0, 60, 0, 100},
    {146, 60, 60, 60, 70},
    {219, 63, 63, 63, 100},
}};

void BringUp(const Highlight& highlight);
void BringUpAll(std::span<const Highlight> highlights);

// Fade the listed entries, or every entry but the listed ones, up from black to their
// ShadowPalette colours over 64 retraces, one level a retrace. The others keep whatever the
// DAC shows for them; each entry faded gets its own index write, in the order given.
void FadeInEntries(std::span<const int> entries);
void FadeInAllBut(std::span<const int> untouched);

}  // namespace zavro
