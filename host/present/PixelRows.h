#pragma once

#include <type_traits>

namespace zavro {

// Pixels in memory someone else owns, the form every scaler reads and writes: `height` rows of
// `width` pixels, each row `pitch` elements after the one before, so that a whole picture, a
// plane of a video frame and a window's rows, wider than what is painted into them, all fit.
// A pixel is one element, or as many 8-bit elements as a scaler is told it has channels.
template <typename Element>
struct PixelRows {
    Element* data = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;

    // Rows that may be written may be read.
    operator PixelRows<const Element>() const requires(!std::is_const_v<Element>) {
        return {data, width, height, pitch};
    }
};

}  // namespace zavro
