/*
 * Saves the frame on screen as a PNG the size of the 4:3 picture area of the window with keyboard
 * focus, and reports the file or the failure on standard error instead of throwing.
 */
#include "host/window/WindowScreenshot.h"

#include <SDL.h>

#include <exception>
#include <iostream>
#include <string>
#include <utility>

#include "host/desktop/FramePng.h"
#include "host/desktop/PicturesFolder.h"
#include "host/present/PictureFit.h"

namespace zavro {
namespace {

// The size of a screenshot when no window with a size has the keyboard.
constexpr std::pair<int, int> kSizeWithoutWindow{640, 480};

std::pair<int, int> ScreenshotSize() {
    int width = 0;
    int height = 0;
    // With no focused window, width and height stay 0, and an empty area from FourToThreeArea
    // falls back to 640 x 480 below.
    if (SDL_Window* window = SDL_GetKeyboardFocus()) SDL_GetWindowSizeInPixels(window, &width, &height);
    const PictureRect area = FourToThreeArea(width, height);
    if (area.width <= 0 || area.height <= 0) return kSizeWithoutWindow;
    return {area.width, area.height};
}

}  // namespace

void SaveScreenshot(const Frame& shown) {
    const std::pair<int, int> size = ScreenshotSize();
    // The size is found before the try, so only naming and writing the file are caught here.
    try {
        const std::string path = NewCaptureName(".png").string();
        WriteFramePng(path, shown, size);
        std::cerr << "zavro: screenshot saved to " << path << std::endl;
    } catch (const std::exception& error) {
        std::cerr << "zavro: " << error.what() << std::endl;
    }
}

}  // namespace zavro
