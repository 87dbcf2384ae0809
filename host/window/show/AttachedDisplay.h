#pragma once

// The display the show has attached to the host, and the picture it left when the show let it
// go: the host's final display once a run has ended.

#include <memory>

#include "port/Frame.h"
#include "port/FrameSource.h"

namespace zavro {

class AttachedDisplay {
public:
    // `display` must stay until Detach.
    void Attach(const FrameSource& display);
    // Keeps what the attached display shows; returns false, doing nothing, when none is.
    bool Detach();
    // The display as the show last let it go; null when it has not, or has attached another.
    const Frame* Kept() const { return kept_ ? lastPicture_.get() : nullptr; }

private:
    const FrameSource* display_ = nullptr;
    // Made before the show starts, so keeping the last display at its end cannot fail.
    std::unique_ptr<Frame> lastPicture_ = std::make_unique<Frame>();
    bool kept_ = false;
};

}  // namespace zavro
