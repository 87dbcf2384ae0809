#include "host/window/lifecycle/DisplayLoss.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cstring>
#include <exception>
#include <utility>

#include "host/audio/SdlAudioOutput.h"
#include "host/window/lifecycle/ImmediateExit.h"

namespace zavro {
namespace {

// What to end on: Xlib's handler takes no context of its own.
std::atomic<DisplayLoss*> watchingLoss{nullptr};

constexpr int kLostDisplayExitCode = 1;

// Runs inside Xlib, on the thread that found the connection gone, with Xlib's state left as
// it was: nothing here may talk to the display. Returning would let Xlib call exit.
int EndOnLostDisplay(Display*) {
    DisplayLoss* loss = watchingLoss.load();
    if (loss == nullptr) std::_Exit(kLostDisplayExitCode);
    loss->End();
}

}  // namespace

DisplayLoss::FinishFirst::FinishFirst(DisplayLoss& loss, Finish finish) : loss_(loss) {
    loss_.finish_ = std::move(finish);
}

DisplayLoss::FinishFirst::~FinishFirst() { loss_.finish_ = nullptr; }

DisplayLoss::~DisplayLoss() {
    if (!watching_) return;
    XSetIOErrorHandler(previousHandler_);
    watchingLoss.store(previousLoss_);
}

void DisplayLoss::Watch() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (watching_ || driver == nullptr || std::strcmp(driver, "x11") != 0) return;
    previousLoss_ = watchingLoss.exchange(this);
    previousHandler_ = XSetIOErrorHandler(EndOnLostDisplay);
    watching_ = true;
}

void DisplayLoss::End() noexcept {
    audio_.Silence();
    SayAtOnce("lost the connection to the display");
    if (finish_) {
        try {
            finish_(Clock::now() + kFinishLimit);
        } catch (const std::exception& error) {
            SayAtOnce(error.what());
        } catch (...) {
            SayAtOnce("unknown error while completing the files");
        }
    }
    std::_Exit(kLostDisplayExitCode);
}

}  // namespace zavro
