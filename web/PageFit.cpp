// Where the page puts the picture on its stage: the fit the window's integer scaling gives the
// picture as a 4:3 monitor shows it, so that every pixel of the show gets the same size; or, on
// a stage as small as a phone's, where whole factors would leave much of it empty, the whole
// 4:3 rectangle the stage holds.

#include <emscripten.h>

#include <array>

#include "host/present/PictureFit.h"

namespace {

// The show's 320 x 200 pixels on a 4:3 monitor: whole multiples of this are the sizes where
// every pixel has the same shape.
constexpr int kFourToThreeWidth = 320;
constexpr int kFourToThreeHeight = 240;

}  // namespace

extern "C" {

// The picture's rectangle on a stage of `width` x `height` device pixels, whole factors only or
// (`fill`) as large as 4:3 fits: x, y, width and height, four ints in the show's memory, read in
// place until the next call.
EMSCRIPTEN_KEEPALIVE const int* zavro_fit_picture(int width, int height, int fill) {
    static std::array<int, 4> rectangle;
    const zavro::Scaling scaling = fill != 0 ? zavro::Scaling::Sharp : zavro::Scaling::Integer;
    const zavro::PictureRect area =
        zavro::FitPicture(kFourToThreeWidth, kFourToThreeHeight, width, height, scaling).area;
    rectangle = {area.x, area.y, area.width, area.height};
    return rectangle.data();
}

}  // extern "C"
