#pragma once

// Data files held in memory, for tests and for hosts with no file system of their own.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "port/DataFolder.h"

namespace zavro {

// Names follow the rules of a folder on disk: a name found exactly as given wins; otherwise
// one matching it ignoring ASCII case does, the smallest such name when there are several.
// An open file keeps reading the bytes it was opened on, whatever the folder's entry
// becomes afterwards. The folder may be changed from one thread while another opens files.
class MemoryDataFolder final : public DataFolder {
public:
    DataFileOpening Open(std::string_view name) override;
    DataFileOpening OpenOrCreate(std::string_view name) override;

    // Makes `name` hold `bytes`, readable, whatever it held before.
    void Write(std::string name, std::vector<std::uint8_t> bytes);
    // The bytes under exactly `name`, whether or not it can be opened.
    std::optional<std::vector<std::uint8_t>> Read(std::string_view name) const;
    void Remove(std::string_view name);
    // Every name, sorted.
    std::vector<std::string> Names() const;

    // Makes opening `name` fail with permission_denied, as a file that exists but cannot be
    // read would; a missing name becomes such an empty file.
    void MarkUnreadable(std::string name);

private:
    struct Entry {
        std::shared_ptr<const std::vector<std::uint8_t>> bytes;
        bool unreadable = false;
    };
    using Entries = std::map<std::string, Entry, std::less<>>;

    Entries::const_iterator Find(std::string_view name) const;
    DataFileOpening OpenFound(Entries::const_iterator found) const;

    mutable std::mutex mutex_;
    Entries files_;
};

}  // namespace zavro
