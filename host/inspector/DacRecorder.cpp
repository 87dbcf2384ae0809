/*
 * Pushes the display's DAC every retrace, capturing a frame only when the display or its change
 * count differs from the last capture; otherwise the kept DAC repeats.
 */
#include "host/inspector/DacRecorder.h"

namespace zavro {

void DacRecorder::Record(const FrameSource& display) {
    const std::uint64_t changes = display.DisplayChangeCount();
    if (&display != recordedDisplay_ || changes != recordedChanges_) {
        display.CaptureFrame(*scratch_);
        recordedDisplay_ = &display;
        recordedChanges_ = changes;
    }
    history_.Push(scratch_->dac);
}

void DacRecorder::Restart() {
    // Forces a capture at the next Record, even of the same display.
    recordedDisplay_ = nullptr;
    history_.Clear();
}

}  // namespace zavro
