#pragma once

// How the programs read their command lines with CLI11: options as "--name value" or
// "--name=value", help and version on standard output, and a wrong command line as one short
// line on standard error with status 2.

#include <CLI/CLI.hpp>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace zavro {

inline constexpr int kUsageExitCode = 2;

// Parses `arguments` (without the program's name) into what `app`'s options bind. Returns
// nothing when the program should go on, or the status to exit with once help, the version
// or a usage error has been printed. An std::invalid_argument thrown by an option's own check
// is a usage error too, with its message.
std::optional<int> ParseCommandLine(CLI::App& app, const std::vector<std::string>& arguments, std::ostream& out,
                                    std::ostream& err);

}  // namespace zavro
