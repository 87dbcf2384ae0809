#pragma once

// The command line of the `zavro` program.

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "apps/CommandLine.h"
#include "host/director/ShowMoment.h"
#include "host/window/WindowOptions.h"

namespace zavro {

struct ZavroOptions {
    // The folder the data files are read from, when the user named one.
    std::optional<std::filesystem::path> dataFolder;
    // Without the director's cut, nothing; with it, window.director holds its title key,
    // and this where it starts when the user said so: a scene is found by a first run.
    WindowOptions window;
    std::optional<ShowMoment> directorAt;
    // Print ZAVRO.NFO instead of playing the show.
    bool showNfo = false;
    // Report the sound device's rate, buffer and latency, and how closely the sound kept
    // to the show's clock.
    bool verbose = false;
};

// The options from `arguments` (without the program's name), or how the command line ends
// the program: help, the version, or a usage error.
std::variant<ZavroOptions, cli::EarlyEnd> ParseZavroCommandLine(const std::vector<std::string>& arguments);

}  // namespace zavro
