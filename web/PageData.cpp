/*
 * Holds the fetched data files in one folder, made on first use.
 */
#include "web/PageData.h"

namespace zavro {

MemoryDataFolder& PageDataFiles() {
    static MemoryDataFolder folder;
    return folder;
}

}  // namespace zavro
