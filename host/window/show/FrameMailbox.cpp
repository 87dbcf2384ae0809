/*
 * Swaps three preallocated frames under one mutex so that each side only ever holds its own.
 */
#include "host/window/show/FrameMailbox.h"

#include <utility>

namespace zavro {

FrameMailbox::FrameMailbox()
    : draft_(std::make_unique<Frame>()), posted_(std::make_unique<Frame>()), taken_(std::make_unique<Frame>()) {}

bool FrameMailbox::Post() {
    const std::lock_guard lock(mutex_);
    std::swap(draft_, posted_);
    // The first Post also reports true, since fresh_ starts false.
    const bool wasTaken = !fresh_;
    fresh_ = true;
    return wasTaken;
}

const Frame* FrameMailbox::TakeNewest() {
    const std::lock_guard lock(mutex_);
    // Returns null when nothing was posted since the last take; the taken frame stays put.
    if (!fresh_) return nullptr;
    std::swap(posted_, taken_);
    fresh_ = false;
    return taken_.get();
}

}  // namespace zavro
