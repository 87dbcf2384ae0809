#pragma once

// The mouse pointer goes out of the picture's way once it rests, as in video players, and
// comes back when it moves.

#include <chrono>

#include "host/window/screen/WindowScreen.h"

namespace zavro {

class RestingPointer {
public:
    // The pointer moved over `screen`'s window: shown from now on.
    void Moved(WindowScreen& screen);
    // Hides the pointer once it has rested long enough; call it as events come in.
    void HideIfResting(WindowScreen& screen);

private:
    bool shown_ = true;
    std::chrono::steady_clock::time_point movedAt_ = std::chrono::steady_clock::now();
};

}  // namespace zavro
