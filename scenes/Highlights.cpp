#include "scenes/Highlights.h"

#include <algorithm>

#include "video/Dac.h"
#include "video/Palette.h"

namespace zavro {

void BringUp(const Highlight& highlight) {
    FadeInEntry(highlight.entry, highlight.red, highlight.green, highlight.blue);
    WaitRetraces(highlight.pause);
}

void BringUpAll(std::span<const Highlight> highlights) {
    for (const Highlight& highlight : highlights) BringUp(highlight);
}

void FadeInAllBut(std::span<const int> untouched) {
    for (int level = 63; level >= 0; --level) {
        WaitRetrace();
        for (int entry = 0; entry < 256; ++entry) {
            if (std::find(untouched.begin(), untouched.end(), entry) != untouched.end()) continue;
            const auto index = static_cast<std::size_t>(entry);
            SetDacWriteIndex(entry);
            WriteDacComponent(std::max(0, ShadowRed[index] - level));
            WriteDacComponent(std::max(0, ShadowGreen[index] - level));
            WriteDacComponent(std::max(0, ShadowBlue[index] - level));
        }
    }
}

}  // namespace zavro
