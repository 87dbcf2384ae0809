/*
 * Lights palette entries up from black. BringUp fades one entry to a colour given in the code, and
 * FadeInEntries fades to the colours held in the machine's shadow palette, so that palette must
 * hold its targets before the call.
 */
#include "scenes/Highlights.h"

#include <algorithm>
#include <vector>

#include "video/Dac.h"
#include "video/Machine.h"
#include "video/Palette.h"

namespace zavro {

void BringUp(const Highlight& highlight) {
    FadeInEntry(highlight.entry, highlight.red, highlight.green, highlight.blue);
    WaitRetraces(highlight.pause);
}

void BringUpAll(std::span<const Highlight> highlights) {
    for (const Highlight& highlight : highlights) BringUp(highlight);
}

void FadeInEntries(std::span<const int> entries) {
    // Levels 63 down to 0 are 64 steps. A shadow value of 40 stays 0 until level 39, then shows 1,
    // 2 and so on, reaching 40 on the last step.
    for (int level = 63; level >= 0; --level) {
        WaitRetrace();
        for (const int entry : entries) {
            const auto index = static_cast<std::size_t>(entry);
            SetDacWriteIndex(entry);
            WriteDacComponent(std::max(0, TheMachine().ShadowRed[index] - level));
            WriteDacComponent(std::max(0, TheMachine().ShadowGreen[index] - level));
            WriteDacComponent(std::max(0, TheMachine().ShadowBlue[index] - level));
        }
    }
}

void FadeInAllBut(std::span<const int> untouched) {
    std::vector<int> entries;
    for (int entry = 0; entry < 256; ++entry) {
        if (std::find(untouched.begin(), untouched.end(), entry) == untouched.end()) entries.push_back(entry);
    }
    FadeInEntries(entries);
}

}  // namespace zavro
