#pragma once

// How the window's picture reaches the screen: by a GPU renderer (RendererPresenter) or painted
// straight into the window's own surface (WindowSurfacePresenter). Used from the window's
// thread only.

#include <optional>

#include "host/present/ChangedRows.h"
#include "host/present/PaletteLookup.h"
#include "port/Frame.h"

namespace zavro {

class PicturePresenter {
public:
    virtual ~PicturePresenter() = default;

    // Presents `frame`, new since the last call; `changed` says which rows of its picture
    // differ from the last frame's, when that is known.
    virtual void PresentNew(const Frame& frame, const std::optional<PictureRows>& changed) = 0;
    // Presents `frame` again, or black before the first frame (null), after the window changed
    // size or was uncovered.
    virtual void PresentAgain(const Frame* frame) = 0;
    // Paints with `colors` in place of each frame's DAC from now on; null for the DAC's. See
    // PicturePainter::UseColors.
    virtual void UseColors(const ColorTable* colors) = 0;
    // The window was uncovered or changed size: what it holds is no base for painting only the
    // rows a frame changed.
    virtual void ForgetPainted() {}
};

}  // namespace zavro
