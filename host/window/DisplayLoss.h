#pragma once

// Losing the display (the X server ended, or the connection to it broke) ends the program at
// once with status 1 and one line saying so. Xlib's own answer is exit(1), which runs the
// program's static destructors and exit handlers while the show thread and the sound
// device's thread still use what they free.

// Xlib's connection, as its handlers take it.
struct _XDisplay;

namespace zavro {

class SdlAudioOutput;

class DisplayLoss {
public:
    // `audio` is silenced before the program ends; it must outlive this object.
    explicit DisplayLoss(SdlAudioOutput& audio) : audio_(audio) {}
    // Hands Xlib's handling back to whoever had it.
    ~DisplayLoss();
    DisplayLoss(const DisplayLoss&) = delete;
    DisplayLoss& operator=(const DisplayLoss&) = delete;

    // Takes over when SDL's video runs on X11; call it once, after SDL's video started. Until
    // this object goes, a lost display ends the program as above.
    void Watch();

private:
    SdlAudioOutput& audio_;
    bool watching_ = false;
    // Xlib's handler and the output to silence as they were before Watch.
    int (*previousHandler_)(_XDisplay*) = nullptr;
    SdlAudioOutput* previousAudio_ = nullptr;
};

}  // namespace zavro
