// The palette inspector's entry points: the DAC of the frame on the page and of the retraces
// before it, the entries its retrace changed, the entry under a pixel of the picture, the words
// for an entry and a pixel, and how the page draws it.

#include <emscripten.h>

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/director/Replay.h"
#include "host/inspector/DacHistory.h"
#include "host/inspector/PaletteWords.h"
#include "host/inspector/PointerProbe.h"
#include "host/present/FrameRenderer.h"
#include "web/KeptText.h"
#include "web/TheDirector.h"

namespace {

const zavro::Frame& Shown() { return zavro::TheDirector()->ShownFrame(); }

// The DAC's colours as a screen shows them, r, g, b and an opaque alpha an entry: 1024 bytes
// for the page's image data, read in place until the next call.
const std::uint8_t* ScreenColors(const zavro::DacColors& dac) {
    static std::array<std::uint8_t, 256 * 4> rgba;
    for (std::size_t entry = 0; entry < 256; ++entry) {
        for (std::size_t channel = 0; channel < 3; ++channel) {
            rgba[entry * 4 + channel] = zavro::ExpandComponent(dac[entry * 3 + channel]);
        }
        rgba[entry * 4 + 3] = 255;
    }
    return rgba.data();
}

template <std::size_t count>
const char* Lines(const std::array<std::string, count>& lines) {
    std::string text;
    for (std::string_view line : lines) text += (text.empty() ? "" : "\n") + std::string(line);
    return zavro::KeptText(std::move(text));
}

}  // namespace

extern "C" {

// The colours of the DAC shown, as ScreenColors gives them.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* zavro_director_colors() { return ScreenColors(Shown().dac); }

// How many retraces the strip shows, the one shown the last.
EMSCRIPTEN_KEEPALIVE int zavro_director_strip_length() { return static_cast<int>(zavro::kHistoryRetraces); }

// How many retraces, up to the one shown, the strip can show: at most its length.
EMSCRIPTEN_KEEPALIVE int zavro_director_recent_count() {
    return static_cast<int>(zavro::TheDirector()->RecentDacs().Size());
}

// The colours of the DAC `age` retraces before the one shown, as ScreenColors gives them.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* zavro_director_recent_colors(int age) {
    return ScreenColors(zavro::TheDirector()->RecentDacs().Back(static_cast<std::size_t>(age)));
}

// One digit an entry, 1 when the retrace shown changed it, else 0.
EMSCRIPTEN_KEEPALIVE const char* zavro_director_changed_entries() {
    const std::bitset<256>& changed = zavro::TheDirector()->ChangedEntries();
    std::string text(changed.size(), '0');
    for (std::size_t entry = 0; entry < changed.size(); ++entry) {
        if (changed[entry]) text[entry] = '1';
    }
    return zavro::KeptText(std::move(text));
}

EMSCRIPTEN_KEEPALIVE int zavro_director_picture_width() { return zavro::RenderedWidth(Shown().screen); }
EMSCRIPTEN_KEEPALIVE int zavro_director_picture_height() { return zavro::RenderedHeight(Shown().screen); }

// The DAC entry pixel (x, y) of the picture is drawn with; -1 off the picture.
EMSCRIPTEN_KEEPALIVE int zavro_director_entry_at(int x, int y) {
    const std::optional<zavro::PointerProbe> probe = zavro::ProbeAt(Shown(), x, y);
    return probe ? probe->entry : -1;
}

// Entry `entry` of the DAC shown, a line each for its index, its 6-bit and its 8-bit colour.
EMSCRIPTEN_KEEPALIVE const char* zavro_director_entry_lines(int entry) {
    return Lines(zavro::EntryLines(Shown(), entry));
}

// Pixel (x, y) of the picture, a line for its place then those of its entry; empty off the
// picture.
EMSCRIPTEN_KEEPALIVE const char* zavro_director_probe_lines(int x, int y) {
    const std::optional<zavro::PointerProbe> probe = zavro::ProbeAt(Shown(), x, y);
    return probe ? Lines(zavro::ProbeLines(Shown(), *probe)) : zavro::KeptText("");
}

// Draws the picture in the index view's colours or the DAC's, with `highlight`'s pixels
// picked out (none for -1).
EMSCRIPTEN_KEEPALIVE void zavro_director_view(int indexColors, int highlight) {
    zavro::PageView view{.indexColors = indexColors != 0};
    if (highlight >= 0 && highlight < 256) view.highlight = static_cast<std::uint8_t>(highlight);
    zavro::TheDirector()->SetView(view);
}

}  // extern "C"
