#include "host/window/screen/RendererPresenter.h"

#include <SDL.h>

#include <cstdint>
#include <utility>

#include "host/present/FrameRenderer.h"
#include "host/window/screen/Letterbox.h"
#include "host/window/screen/SdlFailure.h"

namespace zavro {

RendererPresenter::RendererPresenter(SdlRendererHandle renderer, Scaling scaling)
    : renderer_(std::move(renderer)), scaling_(scaling) {}

void RendererPresenter::TextureDeleter::operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }

void RendererPresenter::PresentNew(const Frame& frame, const std::optional<PictureRows>&) {
    textureCurrent_ = false;
    PresentAgain(&frame);
}

bool RendererPresenter::UseTextureOfSize(int width, int height) {
    if (texture_ && width == textureWidth_ && height == textureHeight_) return false;
    // The old texture goes before the new one is made, so the two never take memory at once.
    texture_.reset();
    texture_.reset(
        SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height));
    if (!texture_) ThrowSdlFailure("cannot make the window's picture");
    // The texture holds the whole factors already; only a sharp picture's fractional rest is
    // left to the GPU, and that one linear step is what keeps the pixels even.
    CheckSdlStatus(SDL_SetTextureScaleMode(texture_.get(),
                                           scaling_ == Scaling::Sharp ? SDL_ScaleModeLinear : SDL_ScaleModeNearest),
                   "cannot make the window's picture");
    textureWidth_ = width;
    textureHeight_ = height;
    return true;
}

void RendererPresenter::PresentAgain(const Frame* frame) {
    SDL_Renderer* renderer = renderer_.get();
    int outputWidth = 0;
    int outputHeight = 0;
    CheckSdlStatus(SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight), "cannot present the picture");
    CheckSdlStatus(SDL_SetRenderDrawColor(renderer, 0, 0, 0, SDL_ALPHA_OPAQUE), "cannot present the picture");
    if (frame == nullptr) {
        CheckSdlStatus(SDL_RenderClear(renderer), "cannot present the picture");
        SDL_RenderPresent(renderer);
        return;
    }
    const int sourceWidth = RenderedWidth(frame->screen);
    const int sourceHeight = RenderedHeight(frame->screen);
    const PictureFit fit = FitPicture(sourceWidth, sourceHeight, outputWidth, outputHeight, scaling_);
    // The processor repeats each pixel by the whole factors while it looks up the palette; the
    // GPU does the rest of the way.
    const int width = sourceWidth * fit.wholeX;
    const int height = sourceHeight * fit.wholeY;
    if (UseTextureOfSize(width, height) || !textureCurrent_) {
        void* pixels = nullptr;
        int pitch = 0;
        CheckSdlStatus(SDL_LockTexture(texture_.get(), nullptr, &pixels, &pitch), "cannot update the window's picture");
        painter_.Paint(*frame, true, width, height, static_cast<std::uint32_t*>(pixels), pitch / 4);
        SDL_UnlockTexture(texture_.get());
        textureCurrent_ = true;
    }
    const SDL_Rect area = ToSdlRect(fit.area);
    // Every pixel is drawn once: the black bars around the picture, then the picture.
    for (const SDL_Rect& bar : LetterboxBars(area, outputWidth, outputHeight)) {
        if (bar.w > 0 && bar.h > 0) CheckSdlStatus(SDL_RenderFillRect(renderer, &bar), "cannot present the picture");
    }
    CheckSdlStatus(SDL_RenderCopy(renderer, texture_.get(), nullptr, &area), "cannot present the picture");
    SDL_RenderPresent(renderer);
}

}  // namespace zavro
