/*
 * Converts picture rectangles to SDL's. The left and right bars span the output's full height, and
 * the top and bottom bars only the picture's width, so no two bars overlap.
 */
#include "host/window/screen/Letterbox.h"

namespace zavro {

SDL_Rect ToSdlRect(const PictureRect& rect) { return {rect.x, rect.y, rect.width, rect.height}; }

std::array<SDL_Rect, 4> LetterboxBars(const SDL_Rect& area, int outputWidth, int outputHeight) {
    return {{
        {0, 0, area.x, outputHeight},
        {area.x + area.w, 0, outputWidth - area.x - area.w, outputHeight},
        {area.x, 0, area.w, area.y},
        {area.x, area.y + area.h, area.w, outputHeight - area.y - area.h},
    }};
}

}  // namespace zavro
