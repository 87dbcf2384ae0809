/*
 * Renders frames to RGBA pixels and hands them to the page's present call, which reads them
 * straight out of the WebAssembly heap. HandOver captures the attached display only when its
 * change count has moved. ShowFrame takes a frame directly. SetView redraws only once some frame
 * has been handed over.
 */
#include "web/PageFrames.h"

#include <emscripten.h>

EM_JS(void, zavro_present, (const std::uint8_t* rgba, int width, int height),
      { Module.zavroPage.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height); });

namespace zavro {

void PageFrames::HandOver() {
    if (display_ == nullptr) return;
    const std::uint64_t changes = display_->DisplayChangeCount();
    // An equal count skips both the capture and the redraw; Attach clears the count, so the first
    // HandOver after it always captures.
    if (changes == handedOverChanges_) return;
    handedOverChanges_ = changes;
    display_->CaptureFrame(frame_);
    handedOver_ = true;
    Present();
}

void PageFrames::ShowFrame(const Frame& frame) {
    frame_ = frame;
    handedOver_ = true;
    Present();
}

void PageFrames::SetView(const PageView& view) {
    if (view == view_) return;
    view_ = view;
    if (handedOver_) Present();
}

void PageFrames::Present() {
    RenderFrame(frame_, ViewColors(frame_, view_), image_);
    const std::size_t pixels = static_cast<std::size_t>(image_.width) * static_cast<std::size_t>(image_.height);
    rgba_.resize(pixels * 4);
    for (std::size_t i = 0; i < pixels; ++i) {
        rgba_[i * 4] = image_.pixels[i * 3];
        rgba_[i * 4 + 1] = image_.pixels[i * 3 + 1];
        rgba_[i * 4 + 2] = image_.pixels[i * 3 + 2];
        rgba_[i * 4 + 3] = 255;
    }
    zavro_present(rgba_.data(), image_.width, image_.height);
}

}  // namespace zavro
