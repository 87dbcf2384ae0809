#include "host/window/director/PaletteView.h"

#include <SDL.h>

#include <stdexcept>

#include "host/inspector/PalettePanel.h"
#include "host/messages/ProgramMessages.h"

namespace zavro {

// The inspector stands beside the show and is no part of it: where the window system cannot
// give it a window or draw into one (a console's single screen), the show goes on as it was.
void PaletteView::Toggle(WindowScreen& screen) {
    if (window_) {
        window_.reset();
        return;
    }
    try {
        window_.emplace(screen.Window(), trail_.Capacity());
    } catch (const std::runtime_error& error) {
        Close(error);
        return;
    }
    Refresh(screen);
}

void PaletteView::Close(const std::runtime_error& error) {
    window_.reset();
    Say(std::string(error.what()) + "; the palette inspector is closed");
}

bool PaletteView::Handle(const SDL_Event& event, const WindowScreen& screen) {
    if (!window_) return false;
    if (event.type == SDL_MOUSEMOTION) return event.motion.windowID == window_->Id();
    if (event.type != SDL_WINDOWEVENT || event.window.windowID != window_->Id()) return false;
    if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        window_.reset();
    } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
        Refresh(screen);
    }
    return true;
}

// A pointer moving within one of the picture's pixels changes nothing on the panel.
void PaletteView::PointerAt(const WindowScreen& screen, std::optional<WindowPoint> point) {
    pointer_ = point;
    if (ProbeOf(screen) != shownProbe_) Refresh(screen);
}

void PaletteView::Refresh(const WindowScreen& screen) {
    const Frame* frame = screen.Shown();
    if (!window_ || frame == nullptr) return;
    shownProbe_ = ProbeOf(screen);
    trail_.CopyTo(history_);
    DrawPalettePanel(*frame, history_, shownProbe_, window_->Scale(), image_);
    try {
        window_->Show(image_);
    } catch (const std::runtime_error& error) {
        Close(error);
    }
}

std::optional<PointerProbe> PaletteView::ProbeOf(const WindowScreen& screen) const {
    const Frame* frame = screen.Shown();
    if (!pointer_ || frame == nullptr) return std::nullopt;
    const auto pixel = screen.PicturePixelAt(pointer_->x, pointer_->y);
    return pixel ? ProbeAt(*frame, pixel->x, pixel->y) : std::nullopt;
}

}  // namespace zavro
