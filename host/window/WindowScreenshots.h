#pragma once

// The window's screenshot key: the picture on screen, as the window shows it (at the size of
// its 4:3 picture area, scaled the sharp way), written as a PNG file in the user's pictures
// folder under the date and time.

#include "port/Frame.h"

namespace zavro {

// Saves `shown` at the size of the picture area of the window that has the keyboard, and says
// on standard error where it went; a failure to write it is said there too, and the show goes
// on.
void SaveScreenshot(const Frame& shown);

}  // namespace zavro
