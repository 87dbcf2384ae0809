#pragma once

// The files a recorder's command line asks for, listed for the checks made on them before
// the run begins.

#include <string>
#include <vector>

#include "apps/RecordOptions.h"

namespace zavro {

// One file the recorder writes, with the option that names it.
struct NamedOutput {
    std::string option;  // such as "--wav"
    std::string path;    // as given
};

// Every output of `options`: --hashes, --trace, --wav, --video and the clips, then the shots and the
// dumps in the order of their retraces.
std::vector<NamedOutput> RecordOutputs(const RecordOptions& options);

}  // namespace zavro
