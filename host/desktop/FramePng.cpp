/*
 * Renders a frame with RenderFrame and writes it as a PNG through OutputFile, scaled with
 * ScaleSharp when a size is given.
 */
#include "host/desktop/FramePng.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/desktop/PngWriter.h"
#include "host/present/FrameRenderer.h"
#include "host/present/SharpScale.h"

namespace zavro {

void WriteFramePng(const std::string& path, const Frame& frame, const std::optional<std::pair<int, int>>& size) {
    OutputFile file(path);
    WriteFramePng(file, frame, size);
    // Reached only when writing did not throw, so a failed write is never put in place under path.
    file.Commit();
}

void WriteFramePng(OutputFile& file, const Frame& frame, const std::optional<std::pair<int, int>>& size) {
    RgbImage rendered;
    RenderFrame(frame, rendered);
    if (!size) {
        WritePng(file, rendered);
        return;
    }
    const auto [width, height] = *size;
    RgbImage scaled{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 3))};
    // Both images are packed RGB, with rows of width * 3 bytes and 3 channels.
    ScaleSharp({rendered.pixels.data(), rendered.width, rendered.height, rendered.width * 3},
               {scaled.pixels.data(), width, height, width * 3}, 3);
    WritePng(file, scaled);
}

}  // namespace zavro
