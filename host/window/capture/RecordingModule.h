#pragma once

// Where the window's recordings come from: the module that encodes them with FFmpeg,
// `zavro-video-recording.so`, loaded at the first recording rather than with the program,
// whose first picture would otherwise wait some 100 ms for FFmpeg's libraries and theirs.
// The module is looked for beside the program, as in a build, then in the library folder of
// an installed one.

#include "host/recording/VideoRecording.h"

namespace zavro {

// Recordings by the module. Starting one throws std::runtime_error, saying where it looked,
// when the module cannot be loaded.
StartVideoRecording RecordingFromModule();

}  // namespace zavro
