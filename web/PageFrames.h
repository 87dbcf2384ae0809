#pragma once

// The display's frames, handed to the page as RGBA pixels for its canvas. An unchanged
// display costs neither a copy nor a redraw.

#include <cstdint>
#include <optional>
#include <vector>

#include "host/present/FrameRenderer.h"
#include "port/Frame.h"
#include "port/FrameSource.h"
#include "web/PageView.h"

namespace zavro {

class PageFrames {
public:
    void Attach(const FrameSource* display) {
        display_ = display;
        handedOverChanges_.reset();
    }
    bool Attached() const { return display_ != nullptr; }

    // Gives the page the display as it stands, unless it has not changed since the last time.
    void HandOver();
    // Gives the page `frame`, a frame of a run in virtual time.
    void ShowFrame(const Frame& frame);
    // The frame the page was given last.
    const Frame& Shown() const { return frame_; }

    // Draws the frame shown, and every frame after, as `view` says.
    void SetView(const PageView& view);

private:
    void Present();

    const FrameSource* display_ = nullptr;
    std::optional<std::uint64_t> handedOverChanges_;
    Frame frame_;
    bool handedOver_ = false;
    PageView view_;
    RgbImage image_;
    std::vector<std::uint8_t> rgba_;
};

}  // namespace zavro
