#include "host/desktop/PosixDataFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "host/headless/DataFileName.h"

namespace zavro {
namespace {

namespace fs = std::filesystem;

std::error_code ErrnoCode(int code) { return {code, std::generic_category()}; }

DataFileOpening Failure(int code) { return {DataFile{}, ErrnoCode(code)}; }

bool IsBareName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("/\0", 2)) == name.npos;
}

// An open descriptor of a regular file, closed when it goes.
class PosixFileContents final : public DataFileContents {
public:
    explicit PosixFileContents(int descriptor) : descriptor_(descriptor) {}
    ~PosixFileContents() override { ::close(descriptor_); }
    PosixFileContents(const PosixFileContents&) = delete;
    PosixFileContents& operator=(const PosixFileContents&) = delete;

    int Descriptor() const { return descriptor_; }

    std::optional<std::size_t> ReadAt(std::int64_t offset, std::span<std::uint8_t> into) override {
        if (offset < 0) return std::nullopt;
        // Nothing lies beyond the largest offset; asking for it would make the kernel call
        // the read invalid rather than say the file ended.
        const auto room = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max() - offset);
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(into.size(), room));
        std::size_t done = 0;
        while (done < wanted) {
            const ssize_t got = ::pread(descriptor_, into.data() + done, wanted - done,
                                        static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
            if (got < 0) {
                if (errno == EINTR) continue;
                return std::nullopt;
            }
            if (got == 0) break;
            done += static_cast<std::size_t>(got);
        }
        return done;
    }

    std::optional<std::int64_t> Size() override {
        struct stat status {};
        if (::fstat(descriptor_, &status) != 0) return std::nullopt;
        return static_cast<std::int64_t>(status.st_size);
    }

private:
    int descriptor_;
};

// Opening with O_NONBLOCK keeps a FIFO with no writer from holding the open up; the file is
// then refused unless it is a regular file, for which blocking reads are restored.
DataFileOpening OpenRegularFile(const fs::path& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0) return Failure(errno);
    auto contents = std::make_unique<PosixFileContents>(descriptor);
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return Failure(errno);
    // No error code says "not a regular file"; callers tell only missing files and folders
    // and exhausted descriptors apart, so anything else serves.
    if (S_ISDIR(status.st_mode)) return Failure(EISDIR);
    if (!S_ISREG(status.st_mode)) return Failure(EINVAL);
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) return Failure(errno);
    return {DataFile(std::move(contents)), {}};
}

struct OtherCaseLookup {
    std::optional<std::string> match;
    std::error_code error;
};

// The entry other than `name` itself whose name matches it ignoring case, the smallest one
// when there are several.
OtherCaseLookup FindOtherCase(const fs::path& folder, std::string_view name) {
    OtherCaseLookup lookup;
    fs::directory_iterator entries(folder, lookup.error);
    for (; !lookup.error && entries != fs::directory_iterator(); entries.increment(lookup.error)) {
        std::string entryName = entries->path().filename().string();
        if (entryName != name && SameNameIgnoringCase(entryName, name) &&
            (!lookup.match || entryName < *lookup.match)) {
            lookup.match = std::move(entryName);
        }
    }
    return lookup;
}

}  // namespace

PosixDataFolder::PosixDataFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

DataFileOpening PosixDataFolder::Open(std::string_view name) {
    if (!IsBareName(name)) return Failure(EINVAL);
    DataFileOpening exact = OpenRegularFile(folder_ / name);
    if (exact.error != std::errc::no_such_file_or_directory) return exact;
    const OtherCaseLookup lookup = FindOtherCase(folder_, name);
    if (lookup.error) {
        const int code = lookup.error.value();
        // The file was missing because its folder is.
        return Failure(code == ENOENT ? ENOTDIR : code);
    }
    if (!lookup.match) return exact;
    return OpenRegularFile(folder_ / *lookup.match);
}

DataFileOpening PosixDataFolder::OpenOrCreate(std::string_view name) {
    DataFileOpening existing = Open(name);
    if (existing.error != std::errc::no_such_file_or_directory) return existing;
    const fs::path path = folder_ / name;
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644);
    if (descriptor >= 0) {
        ::close(descriptor);
    } else if (errno == ENOENT) {
        return Failure(ENOTDIR);   // the folder went missing
    } else if (errno != EEXIST) {  // one that appeared meanwhile is as good as one made here
        return Failure(errno);
    }
    return OpenRegularFile(path);
}

std::optional<std::filesystem::path> PosixDataFolder::Find(std::string_view name) const {
    if (!IsBareName(name)) return std::nullopt;
    fs::path exact = folder_ / name;
    std::error_code error;
    if (fs::exists(exact, error)) return exact;
    const OtherCaseLookup lookup = FindOtherCase(folder_, name);
    if (!lookup.match) return std::nullopt;
    return folder_ / *lookup.match;
}

}  // namespace zavro
