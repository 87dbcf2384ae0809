#pragma once

// The temporaries an output is written to before it is put in place: "out.wav.part-PID-XXXXXXXX"
// beside the file they will replace, PID the writer's process id and XXXXXXXX eight random
// digits and letters. A run killed before it could remove its own leaves them behind; the
// process id in the name tells whether their writer still runs.

#include <sys/types.h>
#include <filesystem>
#include <optional>
#include <string>

namespace zavro {

// The name of a temporary for `target` written by process `writer`, with `suffix` (eight
// characters) to keep apart several temporaries of one writer.
std::filesystem::path PartialFileName(const std::filesystem::path& target, pid_t writer, const std::string& suffix);

// The writer of `path` when it is named as a temporary of `target` by PartialFileName; nothing
// for any other name.
std::optional<pid_t> PartialFileWriter(const std::filesystem::path& path, const std::filesystem::path& target);

// Removes the temporaries of `target` written by `writer`.
// Throws std::filesystem::filesystem_error when one cannot be removed.
void RemovePartialFilesOf(const std::filesystem::path& target, pid_t writer);

// Removes the temporaries of `target` whose writer no longer runs, and returns how many went.
// A temporary of a running process, this one's included, stays. Throws
// std::filesystem::filesystem_error when one cannot be removed.
int RemoveStalePartialFiles(const std::filesystem::path& target);

}  // namespace zavro
