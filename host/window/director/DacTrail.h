#pragma once

// The DAC of the last retraces, kept for the palette panel by the show thread as the show
// reaches each one, and read by the window's thread: what the window shows may skip frames,
// the trail skips none. A replay keeps the retraces just before its target too, so the strip
// of a frame sought shows how the palette got there.

#include <cstddef>
#include <mutex>

#include "host/inspector/DacHistory.h"
#include "host/inspector/DacRecorder.h"
#include "port/FrameSource.h"

namespace zavro {

class DacTrail {
public:
    // Keeps the last `capacity` retraces.
    explicit DacTrail(std::size_t capacity) : recorder_(capacity) {}

    std::size_t Capacity() const { return recorder_.History().Capacity(); }

    // Show thread: the display as it stands at the next retrace.
    void Record(const FrameSource& display);
    // Show thread: a new run starts; its first retrace follows none of the trail's.
    void Restart();

    // Window's thread: the trail as it stands, into `history`, made with this trail's capacity.
    void CopyTo(DacHistory& history) const;

private:
    mutable std::mutex mutex_;
    DacRecorder recorder_;
};

}  // namespace zavro
