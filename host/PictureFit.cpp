/*
 * Works out where a source picture lands in a window and by what whole factors each source pixel
 * is repeated. FourToThreeArea centres the largest 4:3 rectangle that fits the window. FitPicture
 * starts from that area: Nearest, or an area smaller than the source, gives factors 1 and 1; Sharp
 * takes the whole number of times the source fits the area in each direction. Any other scaling
 * searches the whole factors whose shape comes nearest 4:3, then centres the picture those factors
 * make in the window itself.
 */
#include "host/PictureFit.h"

#include <algorithm>
#include <cmath>

namespace zavro {

std::optional<Scaling> ScalingNamed(std::string_view name) {
    if (name == "sharp") return Scaling::Sharp;
    if (name == "integer") return Scaling::Integer;
    if (name == "nearest") return Scaling::Nearest;
    return std::nullopt;
}

PictureRect FourToThreeArea(int windowWidth, int windowHeight) {
    int width = windowWidth;
    // For example, a 1000x600 window gives height 750, which is too tall, so the area becomes
    // 800x600 at offset (100, 0).
    int height = windowWidth * 3 / 4;
    if (height > windowHeight) {
        height = windowHeight;
        width = windowHeight * 4 / 3;
    }
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

namespace {

// The whole factors, each at most its limit, that come nearest the 4:3 shape; of equally near
// ones the larger picture.
PictureFit NearestWholeFactors(int sourceWidth, int sourceHeight, int limitX, int limitY) {
    PictureFit best;
    double bestMiss = 0;
    for (int x = 1; x <= limitX; ++x) {
        for (int y = 1; y <= limitY; ++y) {
            const double shape = static_cast<double>(sourceWidth * x) / (sourceHeight * y);
            // Taking the logarithm makes a shape twice too wide miss by exactly as much as one
            // twice too narrow.
            const double miss = std::abs(std::log(shape * 3.0 / 4.0));
            // The pair 1x1 is always taken first, because bestMiss starts at 0 and could not be
            // beaten otherwise.
            const bool nearer = x == 1 && y == 1 ? true : miss < bestMiss - 1e-9;
            const bool asNearAndLarger = std::abs(miss - bestMiss) <= 1e-9 && x * y > best.wholeX * best.wholeY;
            if (nearer || asNearAndLarger) {
                best.wholeX = x;
                best.wholeY = y;
                bestMiss = miss;
            }
        }
    }
    return best;
}

}  // namespace

PictureFit FitPicture(int sourceWidth, int sourceHeight, int windowWidth, int windowHeight, Scaling scaling) {
    const PictureRect area = FourToThreeArea(windowWidth, windowHeight);
    const bool roomForWholePixels = area.width >= sourceWidth && area.height >= sourceHeight;
    if (!roomForWholePixels || scaling == Scaling::Nearest) return {area, 1, 1};
    if (scaling == Scaling::Sharp) return {area, area.width / sourceWidth, area.height / sourceHeight};
    // The limits come from the window, not the 4:3 area, so the picture may reach past that area.
    // They are at least 1, since the early return ensures the window holds the source. For
    // example, 320x200 in 1280x960 gives 3x4, which is 960x800.
    PictureFit fit = NearestWholeFactors(sourceWidth, sourceHeight, windowWidth / sourceWidth, windowHeight / sourceHeight);
    const int width = fit.ExpandedWidth(sourceWidth);
    const int height = fit.ExpandedHeight(sourceHeight);
    fit.area = {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
    return fit;
}

}  // namespace zavro
