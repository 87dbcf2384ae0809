#pragma once

// The window's title: the program's name, and after it what state the show is in.

#include <string>
#include <string_view>

namespace zavro {

inline constexpr const char* kWindowTitle = "ZAVRO";

struct ShowState {
    int slowdown = 1;  // the director's slow motion: "1/4 speed" when 4
    bool recording = false;
    bool paused = false;
    bool muted = false;
};

// "ZAVRO" while the show just runs; else the states in brackets after it, as in
// "ZAVRO (recording, muted)".
std::string WindowTitle(const ShowState& state);

// The director's cut's title: where the show stands, then the states, as in
// "ZAVRO: Chomping disc, 1:25.23 (retrace 5966), 1/4 speed, paused".
std::string DirectorTitle(std::string_view whereabouts, const ShowState& state);

}  // namespace zavro
