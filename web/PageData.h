#pragma once

// The data files the page fetched, which every run of the show reads.

#include "host/headless/MemoryDataFolder.h"

namespace zavro {

MemoryDataFolder& PageDataFiles();

}  // namespace zavro
