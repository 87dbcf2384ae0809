/*
 * Finds the folder where captures go and a time-stamped name in it that is not yet taken.
 * PicturesFolder tries the XDG_PICTURES_DIR line that DesktopPicturesFolder reads, then
 * HOME/Pictures. It falls back to the current folder when HOME is empty or neither path is a
 * folder. NewCaptureName takes the local time and passes it, with that folder, to NewPictureName.
 */
#include "host/desktop/PicturesFolder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace zavro {
namespace {

namespace fs = std::filesystem;

bool IsFolder(const fs::path& path) {
    std::error_code error;
    // An error such as a missing path counts as not a folder instead of throwing.
    return !path.empty() && fs::is_directory(path, error);
}

// The XDG_PICTURES_DIR line of user-dirs.dirs: a quoted path, absolute or "$HOME/...".
fs::path DesktopPicturesFolder(const std::string& home, const fs::path& configHome) {
    std::ifstream dirs(configHome / "user-dirs.dirs");
    for (std::string line; std::getline(dirs, line);) {
        const std::string key = "XDG_PICTURES_DIR=\"";
        // A line counts only when it starts with the key and ends with a quote; the size test
        // keeps a line that is just the key, whose only quote is the opening one, from passing.
        if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.rfind("$HOME", 0) == 0) {
            // The five characters of "$HOME" are swapped for the home path, so "$HOME/Bilder"
            // becomes home followed by "/Bilder".
            value = home + value.substr(5);
        } else if (value.empty() || value.front() != '/') {
            // A relative or empty value is skipped, and later lines are still tried.
            continue;
        }
        return value;
    }
    // A missing file or no usable line gives an empty path, which IsFolder rejects.
    return {};
}

}  // namespace

fs::path PicturesFolder(const std::string& home, const std::string& configHome) {
    if (!home.empty()) {
        const fs::path config =
            configHome.empty() || configHome.front() != '/' ? fs::path(home) / ".config" : fs::path(configHome);
        const fs::path desktop = DesktopPicturesFolder(home, config);
        if (IsFolder(desktop)) return desktop;
        if (IsFolder(fs::path(home) / "Pictures")) return fs::path(home) / "Pictures";
    }
    return fs::current_path();
}

fs::path PicturesFolder() {
    const char* home = std::getenv("HOME");
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    return PicturesFolder(home != nullptr ? home : "", configHome != nullptr ? configHome : "");
}

fs::path NewPictureName(const fs::path& folder, const std::tm& localTime, const std::string& extension,
                        const std::vector<fs::path>& inUse) {
    char stamp[64];
    std::strftime(stamp, sizeof stamp, "zavro-%Y-%m-%d-%H%M%S", &localTime);
    const auto taken = [&inUse](const fs::path& candidate) {
        std::error_code error;
        return fs::exists(candidate, error) || std::find(inUse.begin(), inUse.end(), candidate) != inUse.end();
    };
    fs::path candidate = folder / (std::string(stamp) + extension);
    // The bare stamp is tried first, then -2, -3 and so on: with zavro-2026-12-13-201502.png
    // taken, zavro-2026-12-13-201502-2.png comes next.
    for (int number = 2; taken(candidate); ++number) {
        candidate = folder / (std::string(stamp) + "-" + std::to_string(number) + extension);
    }
    return candidate;
}

fs::path NewCaptureName(const std::string& extension, const std::vector<fs::path>& inUse) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) throw std::runtime_error("cannot read the time of day");
    return NewPictureName(PicturesFolder(), local, extension, inUse);
}

}  // namespace zavro
