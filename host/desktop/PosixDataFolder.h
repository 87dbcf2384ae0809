#pragma once

// The show's data files in a folder of the local file system.

#include <filesystem>
#include <optional>
#include <string_view>

#include "port/DataFolder.h"

namespace zavro {

// Names are bare file names: one found exactly as given wins; otherwise a name matching it
// ignoring ASCII case does, the smallest such name when there are several, so the choice
// never hangs on the order in which the folder lists its entries. A name that is not a bare
// file name (empty, ".", "..", or holding '/' or NUL) is refused with invalid_argument.
//
// Files are opened without write access, so a read-only folder serves, and anything that is
// not a regular file (a FIFO, a socket, a device, a directory) is refused before a read could
// block on it.
class PosixDataFolder final : public DataFolder {
public:
    explicit PosixDataFolder(std::filesystem::path folder);

    DataFileOpening Open(std::string_view name) override;
    DataFileOpening OpenOrCreate(std::string_view name) override;

    // Where `name` is under the rules above, without opening it; nothing when it is not there
    // or the folder cannot be searched.
    std::optional<std::filesystem::path> Find(std::string_view name) const;

    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

}  // namespace zavro
