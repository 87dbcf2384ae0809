#pragma once

// The window's title: the program's name, and after it what state the show is in.

#include <string>

namespace zavro {

inline constexpr const char* kWindowTitle = "ZAVRO";

struct ShowState {
    bool recording = false;
    bool paused = false;
    bool muted = false;
};

// "ZAVRO" while the show just runs; else the states in brackets after it, as in
// "ZAVRO (recording, muted)".
std::string WindowTitle(const ShowState& state);

}  // namespace zavro
