/*
 * Computes the window's inner rectangle from the usable desktop area and the frame's borders.
 */
#include "host/window/screen/WindowFit.h"

#include <algorithm>

namespace zavro {

ScreenArea FitWindow(const ScreenArea& usable, const WindowBorders& borders,
                     const std::optional<PixelSize>& requested) {
    PixelSize size = requested.value_or(kPictureUnit);
    if (!requested) {
        const int roomWidth = usable.width - borders.left - borders.right;
        const int roomHeight = usable.height - borders.top - borders.bottom;
        // For example, a 1920x1040 area with a 30 px title bar leaves room of 1920x1010. That
        // gives min(6, 4) = 4, clamped to 3, so the window is 960x720.
        const int multiple = std::clamp(std::min(roomWidth / kPictureUnit.width, roomHeight / kPictureUnit.height), 1,
                                        kLargestDefaultMultiple);
        size = {kPictureUnit.width * multiple, kPictureUnit.height * multiple};
    }
    const int outerWidth = size.width + borders.left + borders.right;
    const int outerHeight = size.height + borders.top + borders.bottom;
    const int outerX = usable.x + std::max((usable.width - outerWidth) / 2, 0);
    const int outerY = usable.y + std::max((usable.height - outerHeight) / 2, 0);
    // The inner origin is the outer one moved past the left and top borders.
    return {outerX + borders.left, outerY + borders.top, size.width, size.height};
}

}  // namespace zavro
