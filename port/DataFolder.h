#pragma once

// Where the show's data files come from. The host supplies the folder; the core asks it for
// files by their bare names and reads them at offsets. A file is closed when its object goes,
// so no file can stay open when a stop unwinds the show.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>
#include <utility>

namespace zavro {

// What an open file reads from. Implementations belong to the folder that opened it.
class DataFileContents {
public:
    virtual ~DataFileContents() = default;

    // Reads bytes at `offset` until `into` is full or the file ends, so fewer than asked means
    // the end was reached; nothing when the read fails.
    virtual std::optional<std::size_t> ReadAt(std::int64_t offset, std::span<std::uint8_t> into) = 0;

    // The file's size in bytes, or nothing when it cannot be told.
    virtual std::optional<std::int64_t> Size() = 0;
};

// An open data file: move-only, closed by its destructor.
class DataFile {
public:
    DataFile() = default;
    explicit DataFile(std::unique_ptr<DataFileContents> contents) : contents_(std::move(contents)) {}

    bool IsOpen() const { return contents_ != nullptr; }
    std::optional<std::size_t> ReadAt(std::int64_t offset, std::span<std::uint8_t> into) const {
        if (!contents_ || offset < 0) return std::nullopt;
        return contents_->ReadAt(offset, into);
    }
    std::optional<std::int64_t> Size() const { return contents_ ? contents_->Size() : std::nullopt; }
    void Close() { contents_.reset(); }

private:
    std::unique_ptr<DataFileContents> contents_;
};

// A file, or why it could not be opened, in the standard error codes: no_such_file_or_directory
// when it is missing, not_a_directory when its folder is missing or is no folder,
// too_many_files_open when no more can be, anything else for a file that exists but cannot
// be read as data.
struct DataFileOpening {
    DataFile file;
    std::error_code error;
};

class DataFolder {
public:
    virtual ~DataFolder() = default;

    // Opens the file `name` (a bare file name) for reading: first exactly as given, then,
    // since the names come in upper case from a system that ignored case, a file whose name
    // matches ignoring case (the smallest such name, when there are several). Anything that
    // is not a regular file is refused before it could block a read.
    virtual DataFileOpening Open(std::string_view name) = 0;

    // As Open, but a missing file is first created empty. It is never written to: this is
    // how a missing palette reads as black and leaves an empty file behind.
    virtual DataFileOpening OpenOrCreate(std::string_view name) = 0;
};

}  // namespace zavro
