/*
 * Places the picture in a window and maps window points back to source pixels. FitPicture starts
 * from the centred 4:3 area; Nearest, and any window smaller than the source, keep that area with
 * factors 1, Sharp takes the whole factors that fit inside it, and Integer searches whole factors
 * against the window itself and centres the exact multiple.
 */
#include "host/present/PictureFit.h"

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
    // E.g. a 1000 x 700 window: 750 rows would be too tall, so 700 high by 933 wide, at x 33.
    int height = windowWidth * 3 / 4;
    if (height > windowHeight) {
        height = windowHeight;
        width = windowHeight * 4 / 3;
    }
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

namespace {

// The whole factors, each at most its limit, that come nearest the 4:3 shape; of equally near
// ones, those that make the larger picture.
PictureFit NearestWholeFactors(int sourceWidth, int sourceHeight, int limitX, int limitY) {
    const auto miss = [&](int x, int y) {
        // The absolute log of the scaled shape's ratio to 4:3, so too wide and too tall by the
        // same ratio miss alike.
        return std::abs(std::log(static_cast<double>(sourceWidth * x) / (sourceHeight * y) * 3.0 / 4.0));
    };
    PictureFit best;
    for (int x = 1; x <= limitX; ++x) {
        for (int y = 1; y <= limitY; ++y) {
            const double difference = miss(x, y) - miss(best.wholeX, best.wholeY);
            // A tie within 1e-9 goes to the larger picture; best starts at 1, 1, so that pair only
            // compares with itself.
            if (difference < -1e-9 || (difference <= 1e-9 && x * y > best.wholeX * best.wholeY)) {
                best.wholeX = x;
                best.wholeY = y;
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
    PictureFit fit =
        NearestWholeFactors(sourceWidth, sourceHeight, windowWidth / sourceWidth, windowHeight / sourceHeight);
    const int width = sourceWidth * fit.wholeX;
    const int height = sourceHeight * fit.wholeY;
    fit.area = {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
    return fit;
}

std::optional<SourcePixel> SourcePixelAt(const PictureRect& area, int sourceWidth, int sourceHeight, int x, int y) {
    if (x < area.x || y < area.y || x >= area.x + area.width || y >= area.y + area.height) return std::nullopt;
    // In 64 bits: a window point times a picture's width can pass 2^31 in a huge window.
    const auto scaled = [](int offset, int source, int span) {
        return static_cast<int>(static_cast<long long>(offset) * source / span);
    };
    return SourcePixel{scaled(x - area.x, sourceWidth, area.width), scaled(y - area.y, sourceHeight, area.height)};
}

}  // namespace zavro
