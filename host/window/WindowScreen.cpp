#include "host/window/WindowScreen.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "host/present/FrameRenderer.h"
#include "host/window/WindowFit.h"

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

// Whether the machine has a GPU that OpenGL can draw with.
bool HasGpuRenderNode() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        if (entry.path().filename().string().starts_with("renderD")) return true;
    }
    return false;
}

// The renderers that draw on the processor, whether SDL's own or OpenGL's in software: each
// costs many times what the window surface does.
bool DrawsInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_ACCELERATED) == 0) return true;
    const std::string name = info.name;
    if (name == "software") return true;
    if (!name.starts_with("opengl")) return false;
    // SDL's OpenGL renderers leave their context current on this thread.
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* glRenderer = getString != nullptr ? getString(kGlRenderer) : nullptr;
    if (glRenderer == nullptr) return true;
    const std::string rasteriser = reinterpret_cast<const char*>(glRenderer);
    return rasteriser.find("llvmpipe") != std::string::npos || rasteriser.find("softpipe") != std::string::npos ||
           rasteriser.find("swrast") != std::string::npos;
}

SDL_Rect ToSdl(const PictureRect& rect) { return {rect.x, rect.y, rect.width, rect.height}; }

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

WindowScreen::WindowScreen(const WindowOptions& options) : scaling_(options.scaling) {
    UseVisibleVideoDrivers();
    // Without a GPU, SDL's OpenGL renderer would draw through Mesa's software rasteriser:
    // many times the CPU time, and some hundreds of milliseconds longer to start.
    onWindowSurface_ = !HasGpuRenderNode();
    // The window surface then comes straight from the display server, not through a renderer.
    if (onWindowSurface_) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) < 0) Fail("cannot open a window: no display found");
    try {
        OpenWindow();
        if (!onWindowSurface_ && !UseGpuRenderer()) {
            // A render node whose OpenGL still draws in software: the window surface instead,
            // on a window that never had a renderer.
            SDL_DestroyWindow(window_);
            window_ = nullptr;
            onWindowSurface_ = true;
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            OpenWindow();
        }
        FitToDesktop(options);
        SDL_StartTextInput();
        SDL_SysWMinfo system{};
        SDL_VERSION(&system.version);
        if (SDL_GetWindowWMInfo(window_, &system) == SDL_TRUE && system.subsystem == SDL_SYSWM_X11) {
            display_ = system.info.x11.display;
        }
    } catch (...) {
        Close();
        throw;
    }
}

// Shown once it has its size, place and icon, so it never flashes up elsewhere first; nothing
// is drawn until the show's first frame: a blank picture first would only hold it up.
void WindowScreen::OpenWindow() {
    window_ =
        SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kPictureUnit.width,
                         kPictureUnit.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (window_ == nullptr) Fail("cannot open a window");
}

bool WindowScreen::UseGpuRenderer() {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer_ != nullptr && !DrawsInSoftware(renderer_)) return true;
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    return false;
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
        pendingFit_ = PendingFit{
            area, options.windowSize, {place.width, place.height}, std::chrono::steady_clock::now() + kFramingTime};
        FitToFrame();
    }
}

void WindowScreen::FitToFrame() {
    if (!pendingFit_) return;
    const PendingFit fit = *pendingFit_;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    const bool untouched =
        PixelSize{width, height} == fit.fitted && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) == 0;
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

bool WindowScreen::WaitForInput(const WindowWakeup& wakeup, std::chrono::milliseconds timeout) {
    if (display_ == nullptr) return false;
    // What the last calls asked of the server goes out first; events that Xlib or SDL hold
    // already are to be handled now, not after the wait.
    if (XEventsQueued(display_, QueuedAfterFlush) != 0 || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) {
        return true;
    }
    wakeup.Wait(ConnectionNumber(display_), timeout);
    return true;
}

void WindowScreen::Close() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Returns whether the texture was made anew, without a picture.
bool WindowScreen::UseTextureOfSize(int width, int height) {
    if (texture_ != nullptr && width == textureWidth_ && height == textureHeight_) return false;
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (texture_ == nullptr) Fail("cannot make the window's picture");
    // The texture holds the whole factors already; only a sharp picture's fractional rest is
    // left to the GPU, and that one linear step is what keeps the pixels even.
    Check(SDL_SetTextureScaleMode(texture_, scaling_ == Scaling::Sharp ? SDL_ScaleModeLinear : SDL_ScaleModeNearest),
          "cannot make the window's picture");
    textureWidth_ = width;
    textureHeight_ = height;
    return true;
}

void WindowScreen::Show(const Frame& frame) {
    if (shown_ && std::memcmp(shown_.get(), &frame, sizeof frame) == 0) return;
    const std::optional<PictureRows> changed = shown_ ? ChangedPictureRows(*shown_, frame) : std::nullopt;
    if (!shown_) shown_ = std::make_unique<Frame>();
    *shown_ = frame;
    textureCurrent_ = false;
    if (!onWindowSurface_ || !changed || !PresentRowsOnWindowSurface(*changed)) Present();
    if (!firstShownAt_) firstShownAt_ = std::chrono::steady_clock::now();
}

void WindowScreen::Present() {
    if (onWindowSurface_) {
        PresentOnWindowSurface();
    } else {
        PresentWithRenderer();
    }
}

// Returns false, having sent nothing, when the window surface does not hold the previous
// picture or the painter cannot paint rows of this one.
bool WindowScreen::PresentRowsOnWindowSurface(const PictureRows& rows) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) Fail("cannot present the picture");
    if (surface != paintedSurface_ || PixelSize{surface->w, surface->h} != paintedSize_ ||
        scaling_ == Scaling::Nearest) {
        return false;
    }
    if (rows.Empty()) return true;
    const SDL_Rect area = ToSdl(
        FitPicture(RenderedWidth(shown_->screen), RenderedHeight(shown_->screen), surface->w, surface->h, scaling_)
            .area);
    Check(SDL_LockSurface(surface), "cannot present the picture");
    auto* origin = static_cast<std::uint8_t*>(surface->pixels) + area.y * surface->pitch + area.x * 4;
    const std::optional<PicturePainter::WindowRows> painted = painter_.PaintRows(
        *shown_, area.w, area.h, reinterpret_cast<std::uint32_t*>(origin), surface->pitch / 4, rows.first, rows.last);
    SDL_UnlockSurface(surface);
    if (!painted) return false;
    const SDL_Rect band{area.x, area.y + painted->first, area.w, painted->count};
    Check(SDL_UpdateWindowSurfaceRects(window_, &band, 1), "cannot present the picture");
    return true;
}

void WindowScreen::PresentOnWindowSurface() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) Fail("cannot present the picture");
    paintedSurface_ = nullptr;
    const bool sharp = scaling_ != Scaling::Nearest;
    const PictureFit fit = shown_ ? FitPicture(RenderedWidth(shown_->screen), RenderedHeight(shown_->screen),
                                               surface->w, surface->h, scaling_)
                                  : PictureFit{FourToThreeArea(surface->w, surface->h), 1, 1};
    const SDL_Rect area = ToSdl(fit.area);
    // Every pixel is drawn once: the black bars around the picture, then the picture.
    for (const SDL_Rect& bar : LetterboxBars(area, surface->w, surface->h)) {
        if (bar.w > 0 && bar.h > 0) Check(SDL_FillRect(surface, &bar, 0), "cannot present the picture");
    }
    if (!shown_) {
        Check(SDL_FillRect(surface, &area, 0), "cannot present the picture");
    } else if (surface->format->BytesPerPixel == 4 && surface->format->Rmask == 0x00FF0000 &&
               surface->format->Gmask == 0x0000FF00 && surface->format->Bmask == 0x000000FF) {
        Check(SDL_LockSurface(surface), "cannot present the picture");
        auto* origin = static_cast<std::uint8_t*>(surface->pixels) + area.y * surface->pitch + area.x * 4;
        painter_.Paint(*shown_, sharp, area.w, area.h, reinterpret_cast<std::uint32_t*>(origin), surface->pitch / 4);
        SDL_UnlockSurface(surface);
        paintedSurface_ = surface;
        paintedSize_ = {surface->w, surface->h};
    } else {
        // A display of another pixel layout: SDL converts the painted picture.
        converted_.resize(static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h));
        painter_.Paint(*shown_, sharp, area.w, area.h, converted_.data(), area.w);
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(converted_.data(), area.w, area.h, 32, area.w * 4,
                                                                  SDL_PIXELFORMAT_RGB888);
        if (picture == nullptr) Fail("cannot present the picture");
        SDL_Rect target = area;
        const int status = SDL_BlitSurface(picture, nullptr, surface, &target);
        SDL_FreeSurface(picture);
        Check(status, "cannot present the picture");
    }
    Check(SDL_UpdateWindowSurface(window_), "cannot present the picture");
}

void WindowScreen::PresentWithRenderer() {
    int outputWidth = 0;
    int outputHeight = 0;
    Check(SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight), "cannot present the picture");
    Check(SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE), "cannot present the picture");
    if (!shown_) {
        Check(SDL_RenderClear(renderer_), "cannot present the picture");
        SDL_RenderPresent(renderer_);
        return;
    }
    const int sourceWidth = RenderedWidth(shown_->screen);
    const int sourceHeight = RenderedHeight(shown_->screen);
    const PictureFit fit = FitPicture(sourceWidth, sourceHeight, outputWidth, outputHeight, scaling_);
    // The processor repeats each pixel by the whole factors while it looks up the palette; the
    // GPU does the rest of the way.
    const int width = sourceWidth * fit.wholeX;
    const int height = sourceHeight * fit.wholeY;
    if (UseTextureOfSize(width, height) || !textureCurrent_) {
        void* pixels = nullptr;
        int pitch = 0;
        Check(SDL_LockTexture(texture_, nullptr, &pixels, &pitch), "cannot update the window's picture");
        painter_.Paint(*shown_, true, width, height, static_cast<std::uint32_t*>(pixels), pitch / 4);
        SDL_UnlockTexture(texture_);
        textureCurrent_ = true;
    }
    const SDL_Rect area = ToSdl(fit.area);
    // Every pixel is drawn once: the black bars around the picture, then the picture.
    for (const SDL_Rect& bar : LetterboxBars(area, outputWidth, outputHeight)) {
        if (bar.w > 0 && bar.h > 0) Check(SDL_RenderFillRect(renderer_, &bar), "cannot present the picture");
    }
    Check(SDL_RenderCopy(renderer_, texture_, nullptr, &area), "cannot present the picture");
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
