#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/present/ChangedRows.h"
#include "host/present/PictureFit.h"
#include "host/present/PicturePainter.h"
#include "host/window/WindowFit.h"
#include "host/window/WindowOptions.h"
#include "host/window/WindowWakeup.h"
#include "port/Frame.h"

struct SDL_Window;
struct _XDisplay;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace zavro {

// The window and the picture in it: the display's frames shown at the 4:3 shape of a VGA
// monitor, letterboxed in whatever size the window has, scaled as `Scaling` says, presented in
// step with the real monitor. Used from the thread that opened it only.
class WindowScreen {
public:
    // Opens SDL's video and the window as `options` ask (its size, full screen, icon, scaling);
    // throws std::runtime_error when there is no display.
    explicit WindowScreen(const WindowOptions& options);
    ~WindowScreen();
    WindowScreen(const WindowScreen&) = delete;
    WindowScreen& operator=(const WindowScreen&) = delete;

    // Converts the frame to pixels and presents it; a frame that shows the same as the last one
    // costs a comparison and nothing else, and one that changed some rows of a picture only
    // sends those.
    void Show(const Frame& frame);
    // Presents the last frame again, after the window changed size or was uncovered.
    void Present();
    // The window was uncovered or changed size: the next Show paints the whole picture, not
    // only the rows its frame changed.
    void PaintWholeNext() { paintedSurface_ = nullptr; }
    void ToggleFullscreen();
    // Says in the title what state the show is in ("paused"), or nothing when it just runs.
    void ShowStateInTitle(const std::string& state);
    // The mouse pointer over the window.
    void ShowPointer(bool shown);
    // Once the window manager has framed the window, shrinks a window whose title bar and
    // borders would reach past the desktop. Call it as events come in; it acts once, within
    // the first seconds of the window, and never on a window the user has resized.
    void FitToFrame();
    // Waits for the window's events, a wake-up from `wakeup` or the end of `timeout`, and handles
    // none of them. Returns false at once where the window is not on an X server, whose
    // connection is what it waits on: SDL_WaitEventTimeout waits there instead.
    bool WaitForInput(const WindowWakeup& wakeup, std::chrono::milliseconds timeout);
    bool WaitsOnDisplay() const { return display_ != nullptr; }

    // When Show first presented a frame.
    std::optional<std::chrono::steady_clock::time_point> FirstShownAt() const { return firstShownAt_; }

private:
    void FitToDesktop(const WindowOptions& options);
    void Close();
    void OpenWindow();
    bool UseGpuRenderer();
    bool UseTextureOfSize(int width, int height);
    void PresentWithRenderer();
    void PresentOnWindowSurface();
    bool PresentRowsOnWindowSurface(const PictureRows& rows);

    SDL_Window* window_ = nullptr;
    // The window's X server connection; null on other displays.
    _XDisplay* display_ = nullptr;
    // Without a GPU the picture is scaled straight into the window's own surface, which
    // costs far less than a software renderer's general stretch; with one, a renderer does it.
    bool onWindowSurface_ = false;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    // Whether the texture holds the picture of `shown_`.
    bool textureCurrent_ = false;
    Scaling scaling_;
    PicturePainter painter_;
    // The frame on screen; null until the first one.
    std::unique_ptr<Frame> shown_;
    // The picture in the window's own pixel layout, for a display of another layout than
    // 0x00RRGGBB.
    std::vector<std::uint32_t> converted_;
    // The window surface, and its size, that holds the picture of `shown_` as painted straight
    // into it; null when none does.
    const void* paintedSurface_ = nullptr;
    PixelSize paintedSize_;
    std::optional<std::chrono::steady_clock::time_point> firstShownAt_;
    // What the window was fitted to before it was framed, while a fit with the frame is due.
    struct PendingFit {
        ScreenArea desktop;
        std::optional<PixelSize> requested;
        PixelSize fitted;
        std::chrono::steady_clock::time_point until;
    };
    std::optional<PendingFit> pendingFit_;
};

}  // namespace zavro
