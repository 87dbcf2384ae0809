/*
 * Keeps data files in memory as a sorted map from names to shared, immutable byte vectors, with
 * every access under one mutex. Open and OpenOrCreate resolve a name through Find, exactly first
 * and then ignoring ASCII case. OpenFound then hands out a MemoryFileContents that holds its own
 * shared pointer, so a later Write or Remove leaves already open files reading their old bytes.
 * Write, Read, Remove and MarkUnreadable use exact names only.
 */
#include "host/headless/MemoryDataFolder.h"

#include <algorithm>
#include <utility>

#include "host/headless/DataFileName.h"

namespace zavro {
namespace {

using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

class MemoryFileContents final : public DataFileContents {
public:
    explicit MemoryFileContents(Bytes bytes) : bytes_(std::move(bytes)) {}

    // A negative offset fails; an offset at or past the end reads 0 bytes. Example: size 10,
    // offset 7 and an 8-byte buffer copy min(8, 3) = 3 bytes.
    std::optional<std::size_t> ReadAt(std::int64_t offset, std::span<std::uint8_t> into) override {
        if (offset < 0) return std::nullopt;
        const auto start = static_cast<std::uint64_t>(offset);
        if (start >= bytes_->size()) return 0;
        const std::size_t count = std::min(into.size(), bytes_->size() - static_cast<std::size_t>(start));
        std::copy_n(bytes_->begin() + static_cast<std::ptrdiff_t>(start), count, into.begin());
        return count;
    }

    std::optional<std::int64_t> Size() override { return static_cast<std::int64_t>(bytes_->size()); }

private:
    Bytes bytes_;
};

// An empty DataFile paired with the error code.
DataFileOpening Failure(std::errc code) { return {DataFile{}, std::make_error_code(code)}; }

Bytes NoBytes() { return std::make_shared<const std::vector<std::uint8_t>>(); }

}  // namespace

// The exact lookup is logarithmic; only a miss pays for the linear case-ignoring scan.
MemoryDataFolder::Entries::const_iterator MemoryDataFolder::Find(std::string_view name) const {
    const auto exact = files_.find(name);
    if (exact != files_.end()) return exact;
    // The map is sorted, so the first match is the smallest name.
    return std::find_if(files_.begin(), files_.end(),
                        [name](const auto& file) { return SameNameIgnoringCase(file.first, name); });
}

DataFileOpening MemoryDataFolder::OpenFound(Entries::const_iterator found) const {
    // Refused even though bytes are held; Read still returns them.
    if (found->second.unreadable) return Failure(std::errc::permission_denied);
    return {DataFile(std::make_unique<MemoryFileContents>(found->second.bytes)), {}};
}

DataFileOpening MemoryDataFolder::Open(std::string_view name) {
    const std::lock_guard lock(mutex_);
    const auto found = Find(name);
    if (found == files_.end()) return Failure(std::errc::no_such_file_or_directory);
    return OpenFound(found);
}

DataFileOpening MemoryDataFolder::OpenOrCreate(std::string_view name) {
    const std::lock_guard lock(mutex_);
    auto found = Find(name);
    if (found == files_.end()) {
        // Created empty and readable under the name as given; a case-insensitive match is reused
        // instead.
        found = files_.emplace(std::string(name), Entry{NoBytes(), false}).first;
    }
    return OpenFound(found);
}

void MemoryDataFolder::Write(std::string name, std::vector<std::uint8_t> bytes) {
    // The vector is moved into its shared pointer before taking the lock, so the allocation
    // happens outside it.
    Entry entry{std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)), false};
    const std::lock_guard lock(mutex_);
    files_.insert_or_assign(std::move(name), std::move(entry));
}

std::optional<std::vector<std::uint8_t>> MemoryDataFolder::Read(std::string_view name) const {
    const std::lock_guard lock(mutex_);
    // An exact find with no case folding, unlike Open.
    const auto found = files_.find(name);
    if (found == files_.end()) return std::nullopt;
    return *found->second.bytes;
}

void MemoryDataFolder::Remove(std::string_view name) {
    const std::lock_guard lock(mutex_);
    const auto found = files_.find(name);
    if (found != files_.end()) files_.erase(found);
}

std::vector<std::string> MemoryDataFolder::Names() const {
    const std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    names.reserve(files_.size());
    for (const auto& file : files_) names.push_back(file.first);
    return names;
}

void MemoryDataFolder::MarkUnreadable(std::string name) {
    const std::lock_guard lock(mutex_);
    auto found = files_.find(name);
    if (found == files_.end()) {
        found = files_.emplace(std::move(name), Entry{NoBytes(), false}).first;
    }
    // An existing entry keeps its bytes and becomes unopenable.
    found->second.unreadable = true;
}

}  // namespace zavro
