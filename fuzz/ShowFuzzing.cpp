/*
 * Runs a fuzz routine against one in-memory data file on a fresh headless show, and absorbs the
 * show's own exits so that only other failures escape.
 */
#include "fuzz/ShowFuzzing.h"

#include <vector>

#include "driver/ShowRun.h"
#include "host/headless/HeadlessHost.h"
#include "host/headless/MemoryDataFolder.h"
#include "video/RuntimeError.h"

namespace zavro::fuzzing {

void RunWithDataFile(const std::string& name, std::span<const std::uint8_t> bytes,
                     const std::function<void()>& routine) {
    MemoryDataFolder folder;
    folder.Write(name, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    HeadlessHost host(folder, {{"k", 100}});
    // Declared after the folder and host, so it is destroyed before them while they still exist.
    const ShowRun run(host);
    try {
        routine();
    } catch (const ProgramExit&) {
    } catch (const HostStop&) {
    }
}

}  // namespace zavro::fuzzing
