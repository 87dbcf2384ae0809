#pragma once

// Keeps the recorder's outputs off the show's own data files: a run that wrote its picture
// or its trace over ZAVRO.005 would have destroyed what it was recording.

#include "apps/RecordOptions.h"
#include "host/desktop/PosixDataFolder.h"

namespace zavro {

// Throws std::invalid_argument naming the option when an output of `options` is one of the
// data files ZAVRO.001 to ZAVRO.018 that the show reads from `data`: the same file as one
// found there under the show's name rules, or, for an output that does not exist yet, a
// name in that folder that equals a data file's ignoring case, which the show would then
// read.
void RefuseOutputsOverDataFiles(const RecordOptions& options, const PosixDataFolder& data);

}  // namespace zavro
