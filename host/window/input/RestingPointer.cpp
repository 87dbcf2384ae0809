#include "host/window/input/RestingPointer.h"

namespace zavro {
namespace {

// How long the mouse pointer stays over the picture after it last moved.
constexpr std::chrono::seconds kPointerRest{1};

}  // namespace

void RestingPointer::Moved(WindowScreen& screen) {
    movedAt_ = std::chrono::steady_clock::now();
    if (!shown_) screen.ShowPointer(true);
    shown_ = true;
}

void RestingPointer::HideIfResting(WindowScreen& screen) {
    if (shown_ && std::chrono::steady_clock::now() - movedAt_ >= kPointerRest) {
        screen.ShowPointer(false);
        shown_ = false;
    }
}

}  // namespace zavro
