/*
 * An asked size wins; otherwise the graphics screen gets 320 x 240 and any other 720 x 540.
 */
#include "host/clips/ClipSize.h"

namespace zavro {

std::pair<int, int> ClipSizeFor(Screen screen, const std::optional<std::pair<int, int>>& asked) {
    if (asked) return *asked;
    return screen == Screen::Graphics ? kGraphicsClipSize : kTextClipSize;
}

}  // namespace zavro
