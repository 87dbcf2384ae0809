#include "host/headless/PartialFiles.h"

#include <signal.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <functional>
#include <string_view>
#include <system_error>
#include <vector>

namespace zavro {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMark = ".part-";
constexpr std::size_t kSuffixLength = 8;

bool IsSuffixCharacter(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); }

// Whether process `pid` has ended: only "no such process" says so; a process of another user
// answers that we may not signal it, and it runs.
bool HasEnded(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

fs::path FolderOf(const fs::path& target) { return target.has_parent_path() ? target.parent_path() : fs::path("."); }

// Removes the temporaries of `target` whose writer `chosen` picks; returns how many.
int RemovePartialFiles(const fs::path& target, const std::function<bool(pid_t)>& chosen) {
    std::vector<fs::path> found;
    // A folder that cannot be listed, or does not exist, holds none that could be found; writing
    // there says for itself whether it can be done.
    std::error_code unlisted;
    for (fs::directory_iterator entry(FolderOf(target), unlisted), end; !unlisted && entry != end;
         entry.increment(unlisted)) {
        if (const auto writer = PartialFileWriter(entry->path(), target); writer && chosen(*writer)) {
            found.push_back(entry->path());
        }
    }
    for (const fs::path& path : found) fs::remove(path);
    return static_cast<int>(found.size());
}

}  // namespace

fs::path PartialFileName(const fs::path& target, pid_t writer, const std::string& suffix) {
    fs::path name = target;
    name += std::string(kMark) + std::to_string(writer) + "-" + suffix;
    return name;
}

std::optional<pid_t> PartialFileWriter(const fs::path& path, const fs::path& target) {
    const std::string name = path.filename().string();
    const std::string prefix = target.filename().string() + std::string(kMark);
    if (!name.starts_with(prefix) || name.size() < prefix.size() + kSuffixLength + 2) return std::nullopt;
    const std::string_view suffix = std::string_view(name).substr(name.size() - kSuffixLength);
    if (!std::all_of(suffix.begin(), suffix.end(), IsSuffixCharacter) || name[name.size() - kSuffixLength - 1] != '-') {
        return std::nullopt;
    }
    const std::string_view digits =
        std::string_view(name).substr(prefix.size(), name.size() - kSuffixLength - 1 - prefix.size());
    pid_t writer = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), writer);
    if (error != std::errc{} || end != digits.data() + digits.size() || writer <= 0) return std::nullopt;
    return writer;
}

void RemovePartialFilesOf(const fs::path& target, pid_t writer) {
    RemovePartialFiles(target, [writer](pid_t found) { return found == writer; });
}

int RemoveStalePartialFiles(const fs::path& target) { return RemovePartialFiles(target, HasEnded); }

}  // namespace zavro
