#pragma once

// The picture's place in the window in SDL's terms, and the black bars around it.

#include <SDL_rect.h>

#include <array>

#include "host/present/PictureFit.h"

namespace zavro {

SDL_Rect ToSdlRect(const PictureRect& rect);

// The bars left and right of, and above and below, the picture `area` in an output of this
// size; a bar the picture leaves no room for is empty.
std::array<SDL_Rect, 4> LetterboxBars(const SDL_Rect& area, int outputWidth, int outputHeight);

}  // namespace zavro
