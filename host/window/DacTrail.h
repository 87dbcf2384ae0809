#pragma once

// The DAC of the last retraces, kept for the palette panel by the show thread as the show
// reaches each one, and read by the window's thread: what the window shows may skip frames,
// the trail skips none. A replay keeps the retraces just before its target too, so the strip
// of a frame sought shows how the palette got there.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

#include "host/director/DacHistory.h"
#include "port/Frame.h"
#include "port/FrameSource.h"

namespace zavro {

class DacTrail {
public:
    // Keeps the last `capacity` retraces.
    explicit DacTrail(std::size_t capacity);

    std::size_t Capacity() const { return capacity_; }

    // Show thread: the display as it stands at the next retrace. A display that has not changed
    // since the last call is not read again.
    void Record(const FrameSource& display);
    // Show thread: a new run starts; its first retrace follows none of the trail's.
    void Restart();

    // Window's thread: the trail as it stands, into `history`, made with this trail's capacity.
    void CopyTo(DacHistory& history) const;

private:
    const std::size_t capacity_;
    // Owned by the show thread: where the display's DAC is read into.
    std::unique_ptr<Frame> scratch_ = std::make_unique<Frame>();
    // The display last read, and its change count then.
    const FrameSource* recordedDisplay_ = nullptr;
    std::uint64_t recordedChanges_ = 0;
    mutable std::mutex mutex_;
    DacHistory history_;
};

}  // namespace zavro
