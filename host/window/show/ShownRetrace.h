#pragma once

// A retrace as the viewer saw it: which one, for how long, and whether it follows the one
// shown before it on the show's clock or comes after a cut, a seek of the director's cut.

#include <cstdint>

namespace zavro {

struct ShownRetrace {
    std::int64_t retrace = 0;
    // How many times as long as a retrace it stays on the screen: 1 but in slow motion.
    int slowdown = 1;
    // The first shown since the director sought another retrace: the retraces between the two
    // were never on the screen, and took no time there.
    bool afterCut = false;
};

}  // namespace zavro
