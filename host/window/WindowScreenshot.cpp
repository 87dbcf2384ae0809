/*
 * Renders a frame, scales it the sharp way to the size asked for and writes it as a PNG under a
 * new capture name, returning the line that names the file.
 */
#include "host/window/WindowCapture.h"

#include "host/desktop/PicturesFolder.h"
#include "host/desktop/PngWriter.h"
#include "host/present/FrameRenderer.h"
#include "host/present/SharpScale.h"

namespace zavro {

std::pair<int, int> FourByThreeWithin(int width, int height) {
    if (width <= 0 || height <= 0) return {640, 480};
    // The height sets the size when its 4:3 width fits: 1920 x 1080 gives 1440 x 1080, while 800 x
    // 800 (width 1066 too wide) gives 800 x 600.
    return height * 4 / 3 <= width ? std::pair{height * 4 / 3, height} : std::pair{width, width * 3 / 4};
}

std::string TakeScreenshot(const Frame& frame, int width, int height) {
    RgbImage shown;
    RenderFrame(frame, shown);
    RgbImage picture{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 3))};
    // Both row strides are in bytes, three per pixel.
    ScaleSharp({shown.pixels.data(), shown.width, shown.height, shown.width * 3},
               {picture.pixels.data(), width, height, width * 3}, 3);
    const std::string path = NewCaptureName(".png").string();
    WritePng(path, picture);
    return "screenshot saved to " + path;
}

}  // namespace zavro
