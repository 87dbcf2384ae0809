#pragma once

// Where a desktop program puts the pictures and videos it takes: the user's pictures folder as
// the desktop names it (XDG_PICTURES_DIR in user-dirs.dirs), else ~/Pictures, else the current
// folder; and a name with the date and time that no earlier picture has.

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace zavro {

// `home` and `configHome` as HOME and XDG_CONFIG_HOME give them (empty when unset).
std::filesystem::path PicturesFolder(const std::string& home, const std::string& configHome);

// The same, from this process's environment.
std::filesystem::path PicturesFolder();

// "zavro-2026-12-13-201502.png" in `folder`, with "-2", "-3", ... before the extension when
// a file of that name is there already or is one of `inUse`: files still being written under
// a temporary name, which take theirs only when complete.
std::filesystem::path NewPictureName(const std::filesystem::path& folder, const std::tm& localTime,
                                     const std::string& extension,
                                     const std::vector<std::filesystem::path>& inUse = {});

// A name for a picture or video taken now: NewPictureName in PicturesFolder() at the local
// time. Throws std::runtime_error when the time of day cannot be read.
std::filesystem::path NewCaptureName(const std::string& extension,
                                     const std::vector<std::filesystem::path>& inUse = {});

}  // namespace zavro
