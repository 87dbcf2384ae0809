#pragma once

// The title picture's menu of sound devices: its words and where its lines lie on the
// 320 x 200 picture. The picture's recipe draws the menu from this table, and the hosts find
// the lines a pointer or a tap lands on from it, so the two cannot drift apart.

#include <array>
#include <string_view>

namespace zavro {

struct TitleMenuLine {
    std::string_view key, name, detail;
};

// In the order drawn, top to bottom.
inline constexpr std::array<TitleMenuLine, 7> kTitleMenuLines = {{
    {"1", "Smooth", "16-bit stereo 44 kHz"},
    {"2", "Crisp", "16-bit stereo 44 kHz"},
    {"3", "Warm", "8-bit stereo 22 kHz"},
    {"4", "Radio", "8-bit mono 22 kHz"},
    {"5", "Lo-fi", "8-bit mono 11 kHz"},
    {"6", "Beeper", "PC speaker"},
    {"0", "Silence", "no sound at all"},
}};

// The menu's panel and its text, in pixels of the picture.
struct TitleMenuLayout {
    // The heading's top left corner; the panel's border lies 8 pixels left of it, 6 above it.
    static constexpr int kTop = 104;
    static constexpr int kLeft = 24;
    static constexpr int kPanelLeft = kLeft - 8;
    static constexpr int kPanelTop = kTop - 6;
    static constexpr int kPanelRight = 320 - kLeft + 7;
    static constexpr int kPanelBottom = 200 - 5;
    // The first line's text top, and the distance from one line's top to the next's.
    static constexpr int kFirstLineTop = kTop + 13;
    static constexpr int kLineSpacing = 10;
    // Where a line's key, name and detail begin.
    static constexpr int kKeyLeft = kLeft + 8;
    static constexpr int kNameLeft = kLeft + 32;
    static constexpr int kDetailLeft = kLeft + 104;
};

}  // namespace zavro
