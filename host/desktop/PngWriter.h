#pragma once

#include <string>

#include "host/headless/OutputFile.h"
#include "host/present/RgbImage.h"

namespace zavro {

// Writes an RGB image as a PNG file, which appears under `path` only once complete (see
// OutputFile); throws std::runtime_error with the reason on failure.
void WritePng(const std::string& path, const RgbImage& image);
// The same into `file`, completed but not put in place: its caller commits it.
void WritePng(OutputFile& file, const RgbImage& image);

}  // namespace zavro
