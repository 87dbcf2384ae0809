#pragma once

// A frame as a PNG file: what zavro-record's shots and the window's screenshot key write, so
// that both give the same picture to the byte.

#include <optional>
#include <string>
#include <utility>

#include "host/headless/OutputFile.h"
#include "port/Frame.h"

namespace zavro {

// Writes the picture a VGA monitor shows of `frame` (see RenderFrame) as a PNG file under
// `path`, at the picture's own size or, given a `size` (width, height), scaled to it the sharp
// way (see ScaleSharp). Throws std::runtime_error with the reason when it cannot be written.
void WriteFramePng(const std::string& path, const Frame& frame, const std::optional<std::pair<int, int>>& size);
// The same into `file`, completed but not put in place: its caller commits it.
void WriteFramePng(OutputFile& file, const Frame& frame, const std::optional<std::pair<int, int>>& size);

}  // namespace zavro
