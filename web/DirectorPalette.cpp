// The palette inspector's entry points: the DAC of the frame on the page and of the retraces
// before it, the entries its retrace changed, the entry under a pixel of the picture, and how
// the page draws it.

#include <emscripten.h>

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>

#include "host/inspector/PointerProbe.h"
#include "host/present/FrameRenderer.h"
#include "web/KeptText.h"
#include "web/TheDirector.h"

namespace {

const zavro::Frame& Shown() { return zavro::TheDirector()->ShownFrame(); }

}  // namespace

extern "C" {

// The DAC's 256 r/g/b triples, 0..63 each: 768 bytes in the show's memory, read in place.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* zavro_director_dac() { return Shown().dac.data(); }

// How many retraces, up to the one shown, the strip can show: at most its length.
EMSCRIPTEN_KEEPALIVE int zavro_director_recent_count() {
    return static_cast<int>(zavro::TheDirector()->RecentDacs().Size());
}

// The DAC of the retrace `age` retraces before the one shown, as zavro_director_dac gives it.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* zavro_director_recent_dac(int age) {
    return zavro::TheDirector()->RecentDacs().Back(static_cast<std::size_t>(age)).data();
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

// Draws the picture in the index view's colours or the DAC's, with `highlight`'s pixels
// picked out (none for -1).
EMSCRIPTEN_KEEPALIVE void zavro_director_view(int indexColors, int highlight) {
    zavro::PageView view{.indexColors = indexColors != 0};
    if (highlight >= 0 && highlight < 256) view.highlight = static_cast<std::uint8_t>(highlight);
    zavro::TheDirector()->SetView(view);
}

}  // extern "C"
