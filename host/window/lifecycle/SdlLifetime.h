#pragma once

// SDL as the window host keeps it: the library up as long as the host, and its events from
// before the rest of it until after.

namespace zavro {

// SDL's video and everything else it started stay up exactly as long as this object.
class SdlLibrary {
public:
    SdlLibrary() = default;
    SdlLibrary(const SdlLibrary&) = delete;
    SdlLibrary& operator=(const SdlLibrary&) = delete;
    ~SdlLibrary();
};

// SDL's events come up before the rest of SDL and go down after it, so that a stop signal can
// always be turned into a wake-up of the window. SDL's own catching of Ctrl+C and SIGTERM
// stays off: StopSignals takes those and SIGHUP alike, and wakes the window at once, where
// SDL would only notice at its next look.
class SdlEvents {
public:
    // Throws std::runtime_error when SDL cannot set them up.
    SdlEvents();
    SdlEvents(const SdlEvents&) = delete;
    SdlEvents& operator=(const SdlEvents&) = delete;
    ~SdlEvents();
};

}  // namespace zavro
