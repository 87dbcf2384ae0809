/*
 * Builds window titles from the show's state words, each prefixed with ", ".
 */
#include "host/window/screen/WindowTitle.h"

#include <utility>

namespace zavro {

namespace {

// The states that are on, each after ", ".
std::string StateWords(const ShowState& state) {
    // A slowdown of 1 adds no words.
    std::string words = state.slowdown != 1 ? ", 1/" + std::to_string(state.slowdown) + " speed" : std::string();
    for (const auto& [on, word] :
         {std::pair{state.recording, "recording"}, {state.paused, "paused"}, {state.muted, "muted"}}) {
        if (on) words += ", " + std::string(word);
    }
    return words;
}

}  // namespace

std::string WindowTitle(const ShowState& state) {
    const std::string words = StateWords(state);
    // substr(2) drops the first ", ": recording and muted give ", recording, muted", shown in
    // brackets as "(recording, muted)".
    return words.empty() ? kWindowTitle : std::string(kWindowTitle) + " (" + words.substr(2) + ")";
}

std::string DirectorTitle(std::string_view whereabouts, const ShowState& state) {
    // Here the leading ", " separates the states from whereabouts.
    return std::string(kWindowTitle) + ": " + std::string(whereabouts) + StateWords(state);
}

}  // namespace zavro
