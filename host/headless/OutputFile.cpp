#include "host/headless/OutputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "host/headless/PartialFiles.h"
#include "host/messages/ProgramMessages.h"

namespace zavro {
namespace {

namespace fs = std::filesystem;

// Why the last system call failed, in words; a stream that failed without one says so.
std::string LastReason() { return errno != 0 ? std::strerror(errno) : "the write failed"; }

[[noreturn]] void Fail(const fs::path& target, const std::string& reason) {
    throw std::runtime_error("cannot write " + target.string() + ": " + reason);
}

// A new empty file beside `target`, named as a temporary of this process (see PartialFiles),
// so a file left behind by a killed run never looks like the finished one. It is created
// exclusively, so no other file is ever taken for it.
fs::path CreateTemporary(const fs::path& shown, const fs::path& target) {
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<std::size_t> digit(0, sizeof kDigits - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix;
        for (int i = 0; i < 8; ++i) suffix += kDigits[digit(random)];
        const fs::path candidate = PartialFileName(target, ::getpid(), suffix);
        // 0666 lets the umask decide, as for any file the program creates.
        const int file = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file >= 0) {
            ::close(file);
            return candidate;
        }
        if (errno != EEXIST) Fail(shown, LastReason());
    }
    Fail(shown, "no free temporary name beside it");
}

// Where the bytes of `target` go, and whether there in place rather than through a
// temporary; throws as the constructor does for a target that can never be written.
struct Destination {
    fs::path resolved;
    bool inPlace = false;
};

Destination CheckedDestination(const fs::path& target) {
    const fs::path resolved = ReplacedFile(target);
    std::error_code error;
    const fs::file_status status = fs::status(resolved, error);
    if (fs::is_directory(status)) Fail(target, "it is a folder");
    errno = 0;
    if (fs::exists(status) && !fs::is_regular_file(status)) return {resolved, true};
    // Renaming over a file we may not write would get round its permissions.
    if (fs::exists(status) && ::access(resolved.c_str(), W_OK) != 0) Fail(target, LastReason());
    return {resolved, false};
}

// Says, under the target's name as given, how many temporaries of killed runs went.
void RemoveStaleTemporaries(const fs::path& shown, const fs::path& target) {
    const int removed = RemoveStalePartialFiles(target);
    if (removed == 0) return;
    Say("removed " + std::to_string(removed) + (removed == 1 ? " stale partial file of " : " stale partial files of ") +
        shown.string() + " left by runs that were killed");
}

}  // namespace

fs::path ReplacedFile(const fs::path& target) {
    // As the system follows links when it opens a file, and no further: a loop stays as it
    // is and fails when written.
    constexpr int kMostLinks = 40;
    fs::path path = target;
    for (int link = 0; link < kMostLinks; ++link) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error))) break;
        const fs::path next = fs::read_symlink(path, error);
        if (error) break;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    if (path == target) return target;
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(path, error);
    return error ? path : resolved;
}

void RemoveUnfinished(const fs::path& target) { RemovePartialFilesOf(ReplacedFile(target), ::getpid()); }

void CheckOutputFile(const fs::path& target) {
    const Destination destination = CheckedDestination(target);
    if (destination.inPlace) {
        // Opening a FIFO would wait for its reader, and closing it would end what the reader
        // reads: the permission is what can be told without writing.
        if (::access(destination.resolved.c_str(), W_OK) != 0) Fail(target, LastReason());
        return;
    }
    const fs::path temporary = CreateTemporary(target, destination.resolved);
    std::error_code error;
    fs::remove(temporary, error);
    if (error) Fail(target, "cannot remove " + temporary.string() + ": " + error.message());
}

OutputFile::OutputFile(const fs::path& target) : target_(target) {
    const Destination destination = CheckedDestination(target);
    if (destination.inPlace) {
        out_.open(destination.resolved, std::ios::binary);
        if (!out_) Fail(target, LastReason());
        written_ = destination.resolved;
        return;
    }
    RemoveStaleTemporaries(target, destination.resolved);
    temporary_ = CreateTemporary(target, destination.resolved);
    destination_ = destination.resolved;
    written_ = temporary_;
    std::error_code error;
    out_.open(temporary_, std::ios::binary | std::ios::trunc);
    if (!out_) {
        const std::string reason = LastReason();
        fs::remove(temporary_, error);
        Fail(target, reason);
    }
}

OutputFile::~OutputFile() {
    if (committed_ || temporary_.empty()) return;
    out_.close();
    // Only reached when the file is given up, mostly while an error that is being reported
    // unwinds; a temporary that cannot be removed then has nobody left to tell.
    std::error_code ignored;
    fs::remove(temporary_, ignored);
}

void OutputFile::CheckWrites() const {
    if (!out_) Fail(target_, LastReason());
}

void OutputFile::Complete() {
    if (completed_) return;
    errno = 0;
    out_.flush();
    CheckWrites();
    out_.close();
    if (out_.fail()) Fail(target_, LastReason());
    completed_ = true;
}

void OutputFile::Commit() {
    Complete();
    if (!temporary_.empty()) {
        std::error_code error;
        fs::rename(temporary_, destination_, error);
        if (error) Fail(target_, error.message());
    }
    committed_ = true;
}

}  // namespace zavro
