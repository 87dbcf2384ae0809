#pragma once

// The show's data files read once into memory, so that the replays behind seeks read no
// disk: a replay to a late retrace opens and reads them many times over.

#include <string>
#include <vector>

#include "host/headless/MemoryDataFolder.h"
#include "port/DataFolder.h"

namespace zavro {

// ZAVRO.001 to ZAVRO.018 of `folder` from memory; any other name, and a file too large to be
// worth holding (a module far past the show's own, say), from `folder` itself. A file that
// is missing or cannot be read is opened from `folder` each time, so the show meets it as
// ever, the empty palette file it leaves included.
class DataInMemory final : public DataFolder {
public:
    explicit DataInMemory(DataFolder& folder);

    DataFileOpening Open(std::string_view name) override;
    DataFileOpening OpenOrCreate(std::string_view name) override;

private:
    bool Holds(std::string_view name) const;

    DataFolder& folder_;
    MemoryDataFolder memory_;
    std::vector<std::string> held_;
};

}  // namespace zavro
