/*
 * Every method takes mutex_, so Record and Restart from the show thread never overlap CopyTo from
 * the window's thread.
 */
#include "host/window/director/DacTrail.h"

namespace zavro {

void DacTrail::Record(const FrameSource& display) {
    const std::lock_guard lock(mutex_);
    recorder_.Record(display);
}

void DacTrail::Restart() {
    const std::lock_guard lock(mutex_);
    recorder_.Restart();
}

void DacTrail::CopyTo(DacHistory& history) const {
    const std::lock_guard lock(mutex_);
    // The whole history is copied under the lock, so the window's thread sees one consistent
    // state.
    history = recorder_.History();
}

}  // namespace zavro
