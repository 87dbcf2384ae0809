/*
 * Records one DAC per retrace for another thread to copy: Record pushes under the same lock that
 * CopyTo takes, and reads the display anew only when it is another display or its change count
 * moved.
 */
#include "host/window/DacTrail.h"

namespace zavro {

DacTrail::DacTrail(std::size_t capacity) : capacity_(capacity), history_(capacity) {}

void DacTrail::Record(const FrameSource& display) {
    const std::uint64_t changes = display.DisplayChangeCount();
    if (&display != recordedDisplay_ || changes != recordedChanges_) {
        display.CaptureFrame(*scratch_);
        recordedDisplay_ = &display;
        recordedChanges_ = changes;
    }
    const std::lock_guard lock(mutex_);
    history_.Push(scratch_->dac);
}

void DacTrail::Restart() {
    // Forgetting the display makes the next Record read it again, whatever its change count.
    recordedDisplay_ = nullptr;
    const std::lock_guard lock(mutex_);
    history_.Clear();
}

void DacTrail::CopyTo(DacHistory& history) const {
    const std::lock_guard lock(mutex_);
    history = history_;
}

}  // namespace zavro
