/*
 * Looks for the video-recording library beside the running program, then in the install folder
 * relative to it, and loads it with dlopen at the first recording. Its entry symbol is read as a
 * RecordingModuleEntry and kept in a function-local static, which later recordings call directly.
 * When loading throws, the static stays uninitialised, so the next recording looks again.
 */
#include "host/window/capture/RecordingModule.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "host/messages/ProgramMessages.h"

#ifndef ZAVRO_INSTALL_MODULES_FROM_BIN
// A path relative to the program's folder; the build may define its own.
#define ZAVRO_INSTALL_MODULES_FROM_BIN "../lib/zavro"
#endif

namespace zavro {
namespace {

namespace fs = std::filesystem;

constexpr const char* kModuleName = "zavro-video-recording.so";
constexpr const char* kEntryName = "zavro_start_video_recording";

std::vector<fs::path> ModulePlaces() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    // Without /proc/self/exe no place is tried, and LoadEntry throws with an empty list of places.
    if (error) return {};
    const fs::path bin = program.parent_path();
    return {bin / kModuleName, (bin / ZAVRO_INSTALL_MODULES_FROM_BIN / kModuleName).lexically_normal()};
}

RecordingModuleEntry& LoadEntry() {
    std::string problems;
    for (const fs::path& place : ModulePlaces()) {
        if (!fs::exists(place)) continue;
        // Never unloaded: recordings run the module's code on their threads until they end.
        void* module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            // Each failure is appended after "; " so that it follows the list of places in the
            // thrown message.
            problems += std::string("; ") + dlerror();
            continue;
        }
        if (void* entry = dlsym(module, kEntryName)) return *reinterpret_cast<RecordingModuleEntry*>(entry);
        problems += "; " + place.string() + " has no " + kEntryName;
    }
    std::string places;
    for (const fs::path& place : ModulePlaces()) places += (places.empty() ? "" : " or ") + place.string();
    throw std::runtime_error("video recording needs " + std::string(kModuleName) + ", not found as " + places +
                             problems);
}

}  // namespace

StartVideoRecording RecordingFromModule() {
    return [](const fs::path& path, std::ostream& messages, VideoRecording::Capacity capacity) {
        // Loaded by the first recording, kept by the ones after it.
        static RecordingModuleEntry& entry = LoadEntry();
        std::unique_ptr<VideoRecording> recording;
        entry(ProgramName(), path, messages, capacity, recording);
        return recording;
    };
}

}  // namespace zavro
