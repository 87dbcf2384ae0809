#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/HeadlessHost.h"

namespace zavro {

// The latest retrace a command line may name: a day of show time. A run is bounded by what
// it asks for, so a key or a stop at a retrace no run reaches is refused rather than played
// towards for ever.
inline constexpr std::int64_t kLatestRetrace = 24 * 60 * 60 * kRetracesPerSecond;

struct RecordOptions {
    std::vector<ScriptedKey> keys;
    std::optional<std::int64_t> until;
    std::multimap<std::int64_t, std::string> shots;  // retrace -> PNG path
    std::multimap<std::int64_t, std::string> dumps;  // retrace -> dump path
    std::string hashesPath;
    std::string tracePath;
    std::string wavPath;
    std::optional<std::string> dataFolder;
};

// Parses the command line; throws std::invalid_argument with a message for the user.
RecordOptions ParseRecordOptions(const std::vector<std::string>& arguments);

// What ReadKey returns for a key named on the command line: one character, or a name such
// as "esc", "enter", "up" or "f1"; throws std::invalid_argument for an unknown name.
std::string KeyFromName(const std::string& name);

// "0", "x@12", "f1@300": a key and, optionally, the retrace at which it is pressed.
std::vector<ScriptedKey> ParseKeyList(const std::string& list);

extern const char* const kRecordUsage;

}  // namespace zavro
