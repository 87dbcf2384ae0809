#pragma once

// Which folder the programs read the show's data files from.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zavro {

struct DataLocationChoice {
    std::filesystem::path folder;
    std::string notice;  // empty, or one line for the user saying why the folder may not serve
};

// A folder "holds the data files" when it holds the title picture, ZAVRO.001, under the data
// folder's name rules. The folder asked for with --data (`requested`, taken from `currentDir`
// when relative) is used whatever it holds, and must be an existing folder, else
// std::invalid_argument. Otherwise the first of `currentDir` and then `installedDirs` that
// holds the data files is used; when none does, `currentDir` is, with a notice naming every
// folder looked in, so the show's own "File not found" is not the only word the user gets.
DataLocationChoice ChooseDataFolder(const std::optional<std::filesystem::path>& requested,
                                    const std::filesystem::path& currentDir,
                                    const std::vector<std::filesystem::path>& installedDirs);

// The folders an installation provides for the data files, found from where the running
// program is: the installed data folder, then the program's own folder, where a build tree
// keeps them. Empty when the program's location cannot be told.
std::vector<std::filesystem::path> InstalledDataFolders();

}  // namespace zavro
