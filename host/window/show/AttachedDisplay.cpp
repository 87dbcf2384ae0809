/*
 * Attach forgets any kept picture; Detach copies the display's current frame into the preallocated
 * buffer and marks it kept.
 */
#include "host/window/show/AttachedDisplay.h"

namespace zavro {

void AttachedDisplay::Attach(const FrameSource& display) {
    display_ = &display;
    kept_ = false;
}

bool AttachedDisplay::Detach() {
    if (display_ == nullptr) return false;
    display_->CaptureFrame(*lastPicture_);
    kept_ = true;
    display_ = nullptr;
    return true;
}

}  // namespace zavro
