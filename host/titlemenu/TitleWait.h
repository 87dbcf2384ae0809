#pragma once

// Follows the show to tell when its title screen waits for its key: from the first time the
// title screen idles for a key until the next scene starts. Only then may a pointer or a tap
// choose a menu line: before, the picture may not be up yet; after, the choice is made.

#include "port/TraceEvent.h"

namespace zavro {

class TitleWait {
public:
    // The show traced `event`; returns whether the wait ended with it.
    bool Traced(const TraceEvent& event);
    // The show idles for a key; returns whether the wait began with it.
    bool IdledForKey();

    bool Waiting() const { return waiting_; }

private:
    bool atTitle_ = false;
    bool waiting_ = false;
};

}  // namespace zavro
