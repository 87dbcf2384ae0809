#include "host/window/DisplayLoss.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cstring>

#include "host/audio/SdlAudioOutput.h"
#include "host/window/ImmediateExit.h"

namespace zavro {
namespace {

// What to silence: Xlib's handler takes no context of its own.
std::atomic<SdlAudioOutput*> audioToSilence{nullptr};

constexpr int kLostDisplayExitCode = 1;

// Runs inside Xlib, on the thread that found the connection gone, with Xlib's state left as
// it was: nothing here may talk to the display. Returning would let Xlib call exit.
int EndOnLostDisplay(Display*) {
    SdlAudioOutput* audio = audioToSilence.load();
    if (audio == nullptr) std::_Exit(kLostDisplayExitCode);
    ExitAtOnce(*audio, "lost the connection to the display", kLostDisplayExitCode);
}

}  // namespace

DisplayLoss::~DisplayLoss() {
    if (!watching_) return;
    XSetIOErrorHandler(previousHandler_);
    audioToSilence.store(previousAudio_);
}

void DisplayLoss::Watch() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (watching_ || driver == nullptr || std::strcmp(driver, "x11") != 0) return;
    previousAudio_ = audioToSilence.exchange(&audio_);
    previousHandler_ = XSetIOErrorHandler(EndOnLostDisplay);
    watching_ = true;
}

}  // namespace zavro
