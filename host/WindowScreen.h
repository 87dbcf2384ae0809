#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "host/PictureFit.h"
#include "host/PicturePainter.h"
#include "port/Frame.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace zavro {

// The window and the picture in it: the display's frames shown at the 4:3 shape of a VGA
// monitor, letterboxed in whatever size the window has, scaled as `Scaling` says, presented in
// step with the real monitor. Used from the thread that opened it only.
class WindowScreen {
public:
    // Opens SDL's video and the window; throws std::runtime_error when there is no display.
    explicit WindowScreen(Scaling scaling);
    ~WindowScreen();
    WindowScreen(const WindowScreen&) = delete;
    WindowScreen& operator=(const WindowScreen&) = delete;

    // Converts the frame to pixels and presents it; a frame that shows the same as the last one
    // costs a comparison and nothing else.
    void Show(const Frame& frame);
    // Presents the last frame again, after the window changed size or was uncovered.
    void Present();
    void ToggleFullscreen();

    // When Show first presented a frame.
    std::optional<std::chrono::steady_clock::time_point> FirstShownAt() const { return firstShownAt_; }

private:
    void Close();
    void OpenWindow();
    bool UseGpuRenderer();
    bool UseTextureOfSize(int width, int height);
    void PresentWithRenderer();
    void PresentOnWindowSurface();

    SDL_Window* window_ = nullptr;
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
    std::optional<std::chrono::steady_clock::time_point> firstShownAt_;
};

}  // namespace zavro
