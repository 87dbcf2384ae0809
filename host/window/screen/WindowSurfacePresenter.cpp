/*
 * Paints each frame straight into the SDL window surface. PresentNew first tries PresentRows,
 * which repaints and sends only the changed rows, and falls back to PresentAgain, which draws the
 * bars and the whole picture. PresentAgain records paintedSurface_ and paintedSize_ only when it
 * painted directly into the surface, and PresentRows trusts the surface's contents only while both
 * still match; ForgetPainted clears that record.
 */
#include "host/window/screen/WindowSurfacePresenter.h"

#include <SDL.h>

#include "host/present/FrameRenderer.h"
#include "host/window/screen/Letterbox.h"
#include "host/window/screen/SdlFailure.h"

namespace zavro {

void UseWindowSurfacesWithoutRenderer() { SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0"); }

void WindowSurfacePresenter::PresentNew(const Frame& frame, const std::optional<PictureRows>& changed) {
    // No row information, or rows that could not be painted alone, means a full repaint.
    if (!changed || !PresentRows(frame, *changed)) PresentAgain(&frame);
}

// Returns false, having sent nothing, when the window surface does not hold the previous
// picture or the painter cannot paint rows of this one.
bool WindowSurfacePresenter::PresentRows(const Frame& frame, const PictureRows& rows) {
    SDL_Surface* surface = SDL_GetWindowSurface(&window_);
    if (surface == nullptr) ThrowSdlFailure("cannot present the picture");
    // A surface painted through the converted path, replaced or resized leaves the old picture
    // unknown, and in Nearest scaling rows are never painted alone.
    if (surface != paintedSurface_ || PixelSize{surface->w, surface->h} != paintedSize_ ||
        scaling_ == Scaling::Nearest) {
        return false;
    }
    // The surface already holds this picture, so nothing is sent and no full repaint follows.
    if (rows.Empty()) return true;
    const SDL_Rect area = ToSdlRect(
        FitPicture(RenderedWidth(frame.screen), RenderedHeight(frame.screen), surface->w, surface->h, scaling_).area);
    CheckSdlStatus(SDL_LockSurface(surface), "cannot present the picture");
    // Direct painting happened only in the 4-byte layout, so x scales by 4; with area.x 80, area.y
    // 0 and pitch 2560 the picture starts 320 bytes in, and pitch/4 is the row stride in pixels.
    auto* origin = static_cast<std::uint8_t*>(surface->pixels) + area.y * surface->pitch + area.x * 4;
    const std::optional<PicturePainter::WindowRows> painted = painter_.PaintRows(
        frame, area.w, area.h, reinterpret_cast<std::uint32_t*>(origin), surface->pitch / 4, rows.first, rows.last);
    SDL_UnlockSurface(surface);
    if (!painted) return false;
    // Only the window rows the painter reports as changed, counted from the picture's top, are
    // sent to the display.
    const SDL_Rect band{area.x, area.y + painted->first, area.w, painted->count};
    CheckSdlStatus(SDL_UpdateWindowSurfaceRects(&window_, &band, 1), "cannot present the picture");
    return true;
}

void WindowSurfacePresenter::PresentAgain(const Frame* frame) {
    SDL_Surface* surface = SDL_GetWindowSurface(&window_);
    if (surface == nullptr) ThrowSdlFailure("cannot present the picture");
    // Cleared before painting, so a throw or the converted path leaves PresentRows refusing to
    // trust the surface.
    paintedSurface_ = nullptr;
    const bool sharp = scaling_ != Scaling::Nearest;
    // Without a frame the picture area is a 4:3 region, later filled black.
    const PictureFit fit = frame != nullptr ? FitPicture(RenderedWidth(frame->screen), RenderedHeight(frame->screen),
                                                         surface->w, surface->h, scaling_)
                                            : PictureFit{FourToThreeArea(surface->w, surface->h), 1, 1};
    const SDL_Rect area = ToSdlRect(fit.area);
    // Every pixel is drawn once: the black bars around the picture, then the picture.
    for (const SDL_Rect& bar : LetterboxBars(area, surface->w, surface->h)) {
        // A side where the picture reaches the edge yields an empty bar, which is skipped.
        if (bar.w > 0 && bar.h > 0) CheckSdlStatus(SDL_FillRect(surface, &bar, 0), "cannot present the picture");
    }
    if (frame == nullptr) {
        CheckSdlStatus(SDL_FillRect(surface, &area, 0), "cannot present the picture");
    } else if (surface->format->BytesPerPixel == 4 && surface->format->Rmask == 0x00FF0000 &&
               surface->format->Gmask == 0x0000FF00 && surface->format->Bmask == 0x000000FF) {
        CheckSdlStatus(SDL_LockSurface(surface), "cannot present the picture");
        auto* origin = static_cast<std::uint8_t*>(surface->pixels) + area.y * surface->pitch + area.x * 4;
        painter_.Paint(*frame, sharp, area.w, area.h, reinterpret_cast<std::uint32_t*>(origin), surface->pitch / 4);
        SDL_UnlockSurface(surface);
        paintedSurface_ = surface;
        paintedSize_ = {surface->w, surface->h};
    } else {
        // A display of another pixel layout: SDL converts the painted picture.
        converted_.resize(static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h));
        painter_.Paint(*frame, sharp, area.w, area.h, converted_.data(), area.w);
        // The temporary surface refers to converted_'s pixels, so the buffer must stay unchanged
        // until the blit is done.
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(converted_.data(), area.w, area.h, 32, area.w * 4,
                                                                  SDL_PIXELFORMAT_RGB888);
        if (picture == nullptr) ThrowSdlFailure("cannot present the picture");
        // A copy, since SDL_BlitSurface writes the clipped rectangle back into its destination
        // argument.
        SDL_Rect target = area;
        const int status = SDL_BlitSurface(picture, nullptr, surface, &target);
        SDL_FreeSurface(picture);
        // The status is checked only after freeing, so a failed blit does not leak the temporary
        // surface.
        CheckSdlStatus(status, "cannot present the picture");
    }
    // Bars and picture both changed, so the whole surface is sent.
    CheckSdlStatus(SDL_UpdateWindowSurface(&window_), "cannot present the picture");
}

}  // namespace zavro
