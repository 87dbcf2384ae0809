#pragma once

// The window's screenshot key: the picture on screen, as the window shows it (at the size of
// its 4:3 picture area, scaled the sharp way), written as a PNG file in the user's pictures
// folder under the date and time.

#include <string>
#include <utility>

#include "port/Frame.h"

namespace zavro {

// The largest 4:3 size within a window of this size; 640 x 480 for a window of no size.
std::pair<int, int> FourByThreeWithin(int width, int height);

// Writes the screenshot; returns the line that tells the user where it went. Throws
// std::runtime_error when it cannot be written.
std::string TakeScreenshot(const Frame& frame, int width, int height);

}  // namespace zavro
