#pragma once

// Keeps the recorder's outputs apart: two outputs in one file would each be renamed into
// place in turn, and only the last would be left.

#include "apps/RecordOptions.h"

namespace zavro {

// Throws std::invalid_argument naming both options when two outputs of `options` are the
// same file: the same name, another spelling of it or a symbolic link to it, whether the file
// exists yet or not. An existing file that is not a regular file, such as /dev/null, is
// written in place rather than replaced, so outputs may share it.
void RefuseOutputsSharingAFile(const RecordOptions& options);

}  // namespace zavro
