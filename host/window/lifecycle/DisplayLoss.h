#pragma once

// Losing the display (the X server ended, or the connection to it broke) ends the program at
// once with status 1 and one line saying so. Xlib's own answer is exit(1), which runs the
// program's static destructors and exit handlers while the show thread and the sound
// device's thread still use what they free.
//
// Files being written need no display: the end waits a little for them (see FinishFirst).

#include <chrono>
#include <functional>

// Xlib's connection, as its handlers take it.
struct _XDisplay;

namespace zavro {

class SdlAudioOutput;

class DisplayLoss {
public:
    using Clock = std::chrono::steady_clock;
    // What is done before the program ends on a lost display, by the time it is given.
    using Finish = std::function<void(Clock::time_point deadline)>;

    // The longest a lost display's end waits for the files being written.
    static constexpr std::chrono::seconds kFinishLimit{2};

    // While it lives, a lost display, once the sound is silenced and the loss said, runs
    // `finish` with kFinishLimit to do its work in, before the program ends. Make and destroy it
    // on the window's thread, the one that finds the display lost.
    class FinishFirst {
    public:
        FinishFirst(DisplayLoss& loss, Finish finish);
        ~FinishFirst();
        FinishFirst(const FinishFirst&) = delete;
        FinishFirst& operator=(const FinishFirst&) = delete;

    private:
        DisplayLoss& loss_;
    };

    // `audio` is silenced before the program ends; it must outlive this object.
    explicit DisplayLoss(SdlAudioOutput& audio) : audio_(audio) {}
    // Hands Xlib's handling back to whoever had it.
    ~DisplayLoss();
    DisplayLoss(const DisplayLoss&) = delete;
    DisplayLoss& operator=(const DisplayLoss&) = delete;

    // Takes over when SDL's video runs on X11; call it once, after SDL's video started. Until
    // this object goes, a lost display ends the program as above.
    void Watch();

    // The end itself, from Xlib's handler.
    [[noreturn]] void End() noexcept;

private:
    SdlAudioOutput& audio_;
    Finish finish_;
    bool watching_ = false;
    // Xlib's handler and the loss to end on as they were before Watch.
    int (*previousHandler_)(_XDisplay*) = nullptr;
    DisplayLoss* previousLoss_ = nullptr;
};

}  // namespace zavro
