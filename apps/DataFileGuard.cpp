/*
 * Refuses recorder outputs that would land on one of the show's data files.
 * RefuseOutputsOverDataFiles first collects each numbered data file the folder can find. It then
 * checks the file every named output would replace against that list through DataFileAt, and
 * throws std::invalid_argument for the first output that matches.
 */
#include "apps/DataFileGuard.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "apps/RecordOutputs.h"
#include "host/headless/DataFileName.h"
#include "host/headless/OutputFile.h"

namespace zavro {
namespace {

namespace fs = std::filesystem;

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    // Only ASCII letters are folded; every other byte, including those of multibyte names, must
    // match exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}

bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code error;
    // A failed check, such as one path not existing, counts as not the same file.
    return fs::equivalent(a, b, error) && !error;
}

// The data file `output`, its links followed, would write over, if any.
std::optional<std::string> DataFileAt(const fs::path& output, const PosixDataFolder& data,
                                      const std::vector<std::pair<std::string, fs::path>>& found) {
    std::error_code error;
    // An existing output is matched by identity, so a link or another spelling of a found data
    // file is caught. A missing one can only be matched by its folder and name.
    if (fs::exists(output, error)) {
        for (const auto& [name, path] : found) {
            if (SameFile(output, path)) return name;
        }
        return std::nullopt;
    }
    // A bare name such as "out.png" lies in the current folder.
    const fs::path folder = output.has_parent_path() ? output.parent_path() : fs::path(".");
    if (!SameFile(folder, data.Folder())) return std::nullopt;
    for (int number = 1; number <= kDataFileCount; ++number) {
        if (EqualIgnoringCase(output.filename().string(), DataFileName(number))) return DataFileName(number);
    }
    return std::nullopt;
}

}  // namespace

void RefuseOutputsOverDataFiles(const RecordOptions& options, const PosixDataFolder& data) {
    std::vector<std::pair<std::string, fs::path>> found;
    for (int number = 1; number <= kDataFileCount; ++number) {
        const std::string name = DataFileName(number);
        if (auto path = data.Find(name)) found.emplace_back(name, std::move(*path));
    }
    for (const auto& [option, output] : RecordOutputs(options)) {
        // The check uses the file the output would replace, not the name as typed, so a link
        // pointing at a data file is caught too.
        if (const auto name = DataFileAt(ReplacedFile(output), data, found)) {
            throw std::invalid_argument(option + ": " + output + " is the show's data file " + *name + " in " +
                                        data.Folder().lexically_normal().string() + "; an output never replaces one");
        }
    }
}

}  // namespace zavro
