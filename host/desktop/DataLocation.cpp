/*
 * Picks the folder the data files are read from. A requested folder is used as given; otherwise
 * the current folder and then the installed folders are tried, and the first that holds the title
 * picture is used. Folders are compared after Normal, so one folder reached by two spellings is
 * looked in only once. InstalledDataFolders builds the installed list from the running program's
 * own path.
 */
#include "host/desktop/DataLocation.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "host/desktop/PosixDataFolder.h"

// Where the data folder lies relative to the folder the programs are installed in.
#ifndef ZAVRO_INSTALL_DATA_FROM_BIN
#define ZAVRO_INSTALL_DATA_FROM_BIN "../share/zavro"
#endif

namespace zavro {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTitlePicture = "ZAVRO.001";

bool HoldsDataFiles(const fs::path& folder) { return PosixDataFolder(folder).Find(kTitlePicture).has_value(); }

// Two spellings of one folder, such as "/a/b" and "/a/./b/", count once.
fs::path Normal(const fs::path& folder) {
    fs::path normal = folder.lexically_normal();
    // lexically_normal keeps a trailing separator, turning "/a/./b/" into "/a/b/", and dropping
    // the empty filename then gives "/a/b". A root such as "/" has no relative path, so it stays
    // as it is.
    if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
    return normal;
}

// "a", "a or b", "a, b or c".
std::string ListOfFolders(const std::vector<fs::path>& folders) {
    std::string list;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        // Three folders give "a, b or c": "or" goes before the last one and commas before the
        // others.
        if (i > 0) list += i + 1 == folders.size() ? " or " : ", ";
        list += folders[i].string();
    }
    return list;
}

}  // namespace

DataLocationChoice ChooseDataFolder(const std::optional<std::filesystem::path>& requested,
                                    const std::filesystem::path& currentDir,
                                    const std::vector<std::filesystem::path>& installedDirs) {
    if (requested) {
        // An absolute request replaces currentDir in the join.
        fs::path folder = currentDir / *requested;
        // The error_code form turns a missing or unreadable folder into false instead of an
        // exception.
        std::error_code error;
        if (!fs::is_directory(folder, error)) throw std::invalid_argument("no folder " + requested->string());
        return {std::move(folder), {}};
    }
    std::vector<fs::path> candidates;
    for (const fs::path& folder : installedDirs) {
        // An installed folder that is the current folder, or repeats an earlier one, is skipped,
        // and the first spelling met is the one kept.
        if (Normal(folder) == Normal(currentDir)) continue;
        if (std::ranges::none_of(candidates, [&](const fs::path& seen) { return Normal(seen) == Normal(folder); })) {
            candidates.push_back(folder);
        }
    }
    // The current folder goes first, so it wins over an installed folder that also holds the
    // files.
    candidates.insert(candidates.begin(), currentDir);
    for (const fs::path& folder : candidates) {
        if (HoldsDataFiles(folder)) return {folder, {}};
    }
    return {currentDir, "no data files (ZAVRO.001 to ZAVRO.018) in " + ListOfFolders(candidates) + "; reading from " +
                            currentDir.string() + " (use --data DIR to choose a folder)"};
}

std::vector<std::filesystem::path> InstalledDataFolders() {
    std::error_code error;
    // On Linux, /proc/self/exe links to the running program. Any error reading it gives an empty
    // list.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) return {};
    const fs::path bin = program.parent_path();
    // With the default relative path, /usr/bin/zavro gives /usr/share/zavro and then /usr/bin. The
    // program's own folder is added only when it is not the data folder itself.
    std::vector<fs::path> folders{(bin / ZAVRO_INSTALL_DATA_FROM_BIN).lexically_normal()};
    if (Normal(bin) != Normal(folders.front())) folders.push_back(bin.lexically_normal());
    return folders;
}

}  // namespace zavro
