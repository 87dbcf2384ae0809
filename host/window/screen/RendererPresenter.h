#pragma once

// The picture through a GPU renderer: the processor repeats each pixel by the whole factors
// while it looks up the palette, into a streaming texture; the GPU does the rest of the way to
// the window's size and presents in step with the monitor.

#include <memory>

#include "host/present/PictureFit.h"
#include "host/present/PicturePainter.h"
#include "host/window/screen/GpuProbe.h"
#include "host/window/screen/PicturePresenter.h"

struct SDL_Texture;

namespace zavro {

class RendererPresenter final : public PicturePresenter {
public:
    RendererPresenter(SdlRendererHandle renderer, Scaling scaling);

    void PresentNew(const Frame& frame, const std::optional<PictureRows>& changed) override;
    void PresentAgain(const Frame* frame) override;
    void UseColors(const ColorTable* colors) override { painter_.UseColors(colors); }

private:
    struct TextureDeleter {
        void operator()(SDL_Texture* texture) const;
    };

    // Returns whether the texture was made anew, without a picture.
    bool UseTextureOfSize(int width, int height);

    SdlRendererHandle renderer_;
    // Destroyed before the renderer it belongs to.
    std::unique_ptr<SDL_Texture, TextureDeleter> texture_;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    // Whether the texture holds the picture of the frame last presented.
    bool textureCurrent_ = false;
    Scaling scaling_;
    PicturePainter painter_;
};

}  // namespace zavro
