#include "apps/OutputClashGuard.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "apps/RecordOutputs.h"
#include "host/headless/OutputFile.h"

namespace zavro {
namespace {

namespace fs = std::filesystem;

// Written in place (a device, a FIFO), or refused by the write itself (a folder).
bool NeverReplaced(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    return fs::exists(status) && !fs::is_regular_file(status);
}

// The file `path` names, with symbolic links and dots resolved as far as the path exists, as
// an output follows a link to the file it replaces, even one that does not exist yet.
// Another hard link of a file is a name of
// its own: the output renamed over it leaves the file under its other names alone. A path
// that cannot be resolved, such as through a folder we may not read, is compared as
// spelled; writing it then fails on its own.
fs::path Resolved(const fs::path& path) {
    const fs::path absolute = fs::absolute(ReplacedFile(path));
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(absolute, error);
    return error ? absolute.lexically_normal() : resolved;
}

}  // namespace

void RefuseOutputsSharingAFile(const RecordOptions& options) {
    const std::vector<NamedOutput> outputs = RecordOutputs(options);
    for (auto later = outputs.begin(); later != outputs.end(); ++later) {
        if (NeverReplaced(later->path)) continue;
        for (auto earlier = outputs.begin(); earlier != later; ++earlier) {
            if (Resolved(earlier->path) != Resolved(later->path)) continue;
            throw std::invalid_argument(later->option + ": " + later->path + " is the same file as " + earlier->option +
                                        " " + earlier->path + "; each output needs a file of its own");
        }
    }
}

}  // namespace zavro
