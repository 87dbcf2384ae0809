/*
 * Builds the title from the program's name and the states that are on, joined by commas in the
 * order recording, paused, muted.
 */
#include "host/window/WindowTitle.h"

#include <utility>

namespace zavro {

std::string WindowTitle(const ShowState& state) {
    std::string words;
    for (const auto& [on, word] :
         {std::pair{state.recording, "recording"}, {state.paused, "paused"}, {state.muted, "muted"}}) {
        if (on) words += (words.empty() ? "" : ", ") + std::string(word);
    }
    return words.empty() ? kWindowTitle : std::string(kWindowTitle) + " (" + words + ")";
}

}  // namespace zavro
