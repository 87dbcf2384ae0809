#pragma once

// The DAC of every retrace as the show reaches it, for the palette inspector's strip. The
// display is read again only when it has changed, so a replay of thousands of retraces costs
// little more than the copy of 768 bytes each.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "host/inspector/DacHistory.h"
#include "port/Frame.h"
#include "port/FrameSource.h"

namespace zavro {

class DacRecorder {
public:
    // Keeps the last `capacity` retraces; throws std::invalid_argument for 0.
    explicit DacRecorder(std::size_t capacity) : history_(capacity) {}

    // The display as it stands at the next retrace.
    void Record(const FrameSource& display);
    // The next retrace recorded follows none of those kept: a new run, or a stretch unrecorded.
    void Restart();

    const DacHistory& History() const { return history_; }

private:
    // Where the display's DAC is read into.
    std::unique_ptr<Frame> scratch_ = std::make_unique<Frame>();
    // The display last read, and its change count then.
    const FrameSource* recordedDisplay_ = nullptr;
    std::uint64_t recordedChanges_ = 0;
    DacHistory history_;
};

}  // namespace zavro
