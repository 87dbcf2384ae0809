#pragma once

#include <memory>
#include <mutex>

#include "port/Frame.h"

namespace zavro {

// Passes display snapshots from the show thread to the thread that presents them. Only the
// newest one matters; three frames change hands by pointer swaps, so neither side copies a
// frame while holding the lock and neither ever waits for the other's work.
class FrameMailbox {
public:
    FrameMailbox();

    // Show thread: fill the draft, then post it. Post says whether the presenting side had
    // taken the previous frame already, so it needs waking for this one.
    Frame& Draft() { return *draft_; }
    bool Post();

    // Presenting thread: the newest posted frame if one arrived since the last call, else
    // null. It stays valid until the next call.
    const Frame* TakeNewest();

private:
    std::mutex mutex_;
    std::unique_ptr<Frame> draft_;
    std::unique_ptr<Frame> posted_;
    std::unique_ptr<Frame> taken_;
    bool fresh_ = false;
};

}  // namespace zavro
