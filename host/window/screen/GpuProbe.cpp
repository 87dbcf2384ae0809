#include "host/window/screen/GpuProbe.h"

#include <SDL.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace zavro {
namespace {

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

}  // namespace

bool HasGpuRenderNode() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        if (entry.path().filename().string().starts_with("renderD")) return true;
    }
    return false;
}

void SdlRendererDeleter::operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }

SdlRendererHandle CreateGpuRenderer(SDL_Window& window) {
    SdlRendererHandle renderer(SDL_CreateRenderer(&window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (renderer && DrawsInSoftware(renderer.get())) renderer.reset();
    return renderer;
}

}  // namespace zavro
