/*
 * Reads each numbered data file from a folder into a MemoryDataFolder once, at construction. Later
 * opens are routed by name: a held name, matched ignoring case, goes to memory, and every other
 * name goes to the underlying folder.
 */
#include "host/director/DataInMemory.h"

#include <algorithm>

#include "host/headless/DataFileName.h"

namespace zavro {
namespace {

// Ten times the show's largest file, its music.
constexpr std::int64_t kLargestHeld = 8 << 20;

}  // namespace

DataInMemory::DataInMemory(DataFolder& folder) : folder_(folder) {
    for (int number = 1; number <= kDataFileCount; ++number) {
        const std::string name = DataFileName(number);
        const DataFileOpening opening = folder.Open(name);
        const auto size = opening.file.IsOpen() ? opening.file.Size() : std::nullopt;
        // A file that does not open, gives no size or exceeds kLargestHeld stays with the folder.
        if (!size || *size > kLargestHeld) continue;
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(*size));
        const auto read = opening.file.ReadAt(0, bytes);
        // A failed or short read leaves the file to the folder instead of holding partial bytes.
        if (!read || *read != bytes.size()) continue;
        memory_.Write(name, std::move(bytes));
        held_.push_back(name);
    }
}

bool DataInMemory::Holds(std::string_view name) const {
    return std::any_of(held_.begin(), held_.end(),
                       [name](const std::string& held) { return SameNameIgnoringCase(held, name); });
}

DataFileOpening DataInMemory::Open(std::string_view name) {
    return Holds(name) ? memory_.Open(name) : folder_.Open(name);
}

DataFileOpening DataInMemory::OpenOrCreate(std::string_view name) {
    return Holds(name) ? memory_.OpenOrCreate(name) : folder_.OpenOrCreate(name);
}

}  // namespace zavro
