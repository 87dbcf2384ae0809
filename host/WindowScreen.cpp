#include "host/WindowScreen.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "host/FrameRenderer.h"
#include "host/PictureScaler.h"
#include "host/WindowFit.h"

namespace zavro {
namespace {

constexpr const char* kTitle = "ZAVRO";

// How long after it is shown the window may still be fitted to its frame.
constexpr std::chrono::seconds kFramingTime{3};

[[noreturn]] void Fail(const std::string& what) {
    const std::string reason = SDL_GetError();
    throw std::runtime_error(reason.empty() ? what : what + ": " + reason);
}

void Check(int status, const char* what) {
    if (status < 0) Fail(what);
}

// The largest 4:3 rectangle that fits the output, centred; the rest stays black.
SDL_Rect PictureArea(int outputWidth, int outputHeight) {
    int width = outputWidth;
    int height = outputWidth * 3 / 4;
    if (height > outputHeight) {
        height = outputHeight;
        width = outputHeight * 4 / 3;
    }
    return {(outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
}

// Whether the machine has a GPU that OpenGL can draw with.
bool HasGpuRenderNode() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        if (entry.path().filename().string().starts_with("renderD")) return true;
    }
    return false;
}

// The black bars left and right of, or above and below, the picture.
std::array<SDL_Rect, 4> LetterboxBars(const SDL_Rect& area, int outputWidth, int outputHeight) {
    return {{
        {0, 0, area.x, outputHeight},
        {area.x + area.w, 0, outputWidth - area.x - area.w, outputHeight},
        {area.x, 0, area.w, area.y},
        {area.x, area.y + area.h, area.w, outputHeight - area.y - area.h},
    }};
}

// Only the drivers that show a window: without a display SDL would fall back to one that
// draws into memory, and the show would play unseen. Wayland is tried only in a desktop that
// can have it; without XDG_RUNTIME_DIR its library complains on the terminal.
void UseVisibleVideoDrivers() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, std::getenv("XDG_RUNTIME_DIR") != nullptr ? "x11,wayland,KMSDRM" : "x11,KMSDRM");
}

}  // namespace

WindowScreen::WindowScreen(const WindowOptions& options) {
    UseVisibleVideoDrivers();
    // Without a GPU, SDL's OpenGL renderer would draw through Mesa's software rasteriser:
    // many times the CPU time, and some hundreds of milliseconds longer to start.
    onWindowSurface_ = !HasGpuRenderNode();
    // The window surface then comes straight from the display server, not through a renderer.
    if (onWindowSurface_) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) < 0) Fail("cannot open a window: no display found");
    try {
        // Shown once it has its size, place and icon, so it never flashes up elsewhere first.
        window_ =
            SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kPictureUnit.width,
                             kPictureUnit.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
        if (window_ == nullptr) Fail("cannot open a window");
        FitToDesktop(options);
        if (!onWindowSurface_) {
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
            if (renderer_ == nullptr) Fail("cannot open a window");
        }
        SDL_StartTextInput();
        Present();
    } catch (...) {
        Close();
        throw;
    }
}

WindowScreen::~WindowScreen() { Close(); }

void WindowScreen::FitToDesktop(const WindowOptions& options) {
    if (options.icon) {
        // The pixels stay the caller's; SDL copies them.
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(options.icon->pixels.data()),
                                                               options.icon->side, options.icon->side, 32,
                                                               options.icon->side * 4, SDL_PIXELFORMAT_RGB888);
        if (icon == nullptr) Fail("cannot make the window's icon");
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }
    const int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(display, &usable) < 0) Fail("cannot find the size of the desktop");
    const ScreenArea area = {usable.x, usable.y, usable.w, usable.h};
    const ScreenArea place = FitWindow(area, {}, options.windowSize);
    SDL_SetWindowSize(window_, place.width, place.height);
    SDL_SetWindowPosition(window_, place.x, place.y);
    if (options.fullscreen) {
        Check(SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP), "cannot switch fullscreen");
    }
    SDL_ShowWindow(window_);
    if (!options.fullscreen) {
        pendingFit_ = PendingFit{area, options.windowSize, {place.width, place.height},
                                 std::chrono::steady_clock::now() + kFramingTime};
        FitToFrame();
    }
}

void WindowScreen::FitToFrame() {
    if (!pendingFit_) return;
    const PendingFit fit = *pendingFit_;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    const bool untouched = PixelSize{width, height} == fit.fitted && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) == 0;
    if (!untouched || std::chrono::steady_clock::now() > fit.until) {
        pendingFit_.reset();
        return;
    }
    // The window manager tells its frame some moments after it has shown the window.
    WindowBorders borders;
    if (SDL_GetWindowBordersSize(window_, &borders.top, &borders.left, &borders.bottom, &borders.right) < 0 ||
        borders.top + borders.left + borders.bottom + borders.right == 0) {
        return;
    }
    pendingFit_.reset();
    const ScreenArea framed = FitWindow(fit.desktop, borders, fit.requested);
    if (PixelSize{framed.width, framed.height} == fit.fitted) return;
    SDL_SetWindowSize(window_, framed.width, framed.height);
    SDL_SetWindowPosition(window_, framed.x, framed.y);
}

void WindowScreen::Close() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowScreen::UseTextureOfSize(int width, int height) {
    if (texture_ != nullptr && width == textureWidth_ && height == textureHeight_) return;
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (texture_ == nullptr) Fail("cannot make the window's picture");
    Check(SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest), "cannot make the window's picture");
    textureWidth_ = width;
    textureHeight_ = height;
}

void WindowScreen::Show(const Frame& frame) {
    pixelsWidth_ = RenderedWidth(frame.screen);
    pixelsHeight_ = RenderedHeight(frame.screen);
    RenderFrameXrgb(frame, pixels_);
    if (!onWindowSurface_) {
        UseTextureOfSize(pixelsWidth_, pixelsHeight_);
        Check(SDL_UpdateTexture(texture_, nullptr, pixels_.data(), pixelsWidth_ * static_cast<int>(sizeof(std::uint32_t))),
              "cannot update the window's picture");
    }
    Present();
    if (!firstShownAt_) firstShownAt_ = std::chrono::steady_clock::now();
}

void WindowScreen::Present() {
    if (onWindowSurface_) {
        PresentOnWindowSurface();
    } else {
        PresentWithRenderer();
    }
}

void WindowScreen::PresentOnWindowSurface() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) Fail("cannot present the picture");
    const SDL_Rect area = PictureArea(surface->w, surface->h);
    // Every pixel is drawn once: the black bars around the picture, then the picture.
    for (const SDL_Rect& bar : LetterboxBars(area, surface->w, surface->h)) {
        if (bar.w > 0 && bar.h > 0) Check(SDL_FillRect(surface, &bar, 0), "cannot present the picture");
    }
    if (pixels_.empty()) {
        Check(SDL_FillRect(surface, &area, 0), "cannot present the picture");
    } else if (surface->format->BytesPerPixel == 4 && surface->format->Rmask == 0x00FF0000 &&
               surface->format->Gmask == 0x0000FF00 && surface->format->Bmask == 0x000000FF) {
        Check(SDL_LockSurface(surface), "cannot present the picture");
        auto* origin = static_cast<std::uint8_t*>(surface->pixels) + area.y * surface->pitch + area.x * 4;
        ScaleNearest(pixels_.data(), pixelsWidth_, pixelsHeight_, reinterpret_cast<std::uint32_t*>(origin),
                     surface->pitch / 4, area.w, area.h);
        SDL_UnlockSurface(surface);
    } else {
        // A display of another pixel layout: let SDL convert while it scales.
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(pixels_.data(), pixelsWidth_, pixelsHeight_, 32,
                                                                  pixelsWidth_ * 4, SDL_PIXELFORMAT_RGB888);
        if (picture == nullptr) Fail("cannot present the picture");
        SDL_Rect target = area;
        const int status = SDL_BlitScaled(picture, nullptr, surface, &target);
        SDL_FreeSurface(picture);
        Check(status, "cannot present the picture");
    }
    Check(SDL_UpdateWindowSurface(window_), "cannot present the picture");
}

void WindowScreen::PresentWithRenderer() {
    int outputWidth = 0;
    int outputHeight = 0;
    Check(SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight), "cannot present the picture");
    const SDL_Rect area = PictureArea(outputWidth, outputHeight);
    // Every pixel is drawn once: the black bars around the picture, then the picture.
    const std::array<SDL_Rect, 4> bars = LetterboxBars(area, outputWidth, outputHeight);
    Check(SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE), "cannot present the picture");
    if (texture_ == nullptr) {
        Check(SDL_RenderClear(renderer_), "cannot present the picture");
    } else {
        for (const SDL_Rect& bar : bars) {
            if (bar.w > 0 && bar.h > 0) Check(SDL_RenderFillRect(renderer_, &bar), "cannot present the picture");
        }
        Check(SDL_RenderCopy(renderer_, texture_, nullptr, &area), "cannot present the picture");
    }
    SDL_RenderPresent(renderer_);
}

void WindowScreen::ShowStateInTitle(const std::string& state) {
    SDL_SetWindowTitle(window_, state.empty() ? kTitle : (std::string(kTitle) + " (" + state + ")").c_str());
}

void WindowScreen::ShowPointer(bool shown) { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }

void WindowScreen::ToggleFullscreen() {
    const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    Check(SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP), "cannot switch fullscreen");
}

}  // namespace zavro
