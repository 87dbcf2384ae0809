#pragma once

// Whether the window's picture is drawn by a GPU. Without one, SDL's OpenGL renderer would
// draw through Mesa's software rasteriser: many times the CPU time, and some hundreds of
// milliseconds longer to start; the picture is then painted straight into the window's own
// surface instead, which costs far less than a software renderer's general stretch.

#include <memory>

struct SDL_Renderer;
struct SDL_Window;

namespace zavro {

// Whether the machine has a GPU that OpenGL can draw with.
bool HasGpuRenderNode();

struct SdlRendererDeleter {
    void operator()(SDL_Renderer* renderer) const;
};
using SdlRendererHandle = std::unique_ptr<SDL_Renderer, SdlRendererDeleter>;

// A renderer for `window` that draws on the GPU, in step with the monitor; none, leaving the
// window without one, when SDL offers only renderers that draw on the processor.
SdlRendererHandle CreateGpuRenderer(SDL_Window& window);

}  // namespace zavro
