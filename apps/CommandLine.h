#pragma once

// What the programs' command lines share, on CLI11: the project's version, the `--version`
// flag, and the one way a command line ends the program early: help or the version on
// standard output with status 0, or a usage error as one short line on standard error,
// "program: what is wrong; try --help", with status 2.

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <vector>

namespace zavro::cli {

// The status of a wrong command line.
inline constexpr int kUsageExitCode = 2;

// The project's version, as its build states it.
const char* ProjectVersion();

// Gives `app` a `--version` flag and the conventions of the programs' options: `--opt=value`
// or `--opt value`, the last of a repeated option wins, no value for a flag. Call it before
// adding the options.
void UseConventions(CLI::App& app);

// How a command line ends the program before it runs: what to print where, and the status.
struct EarlyEnd {
    int exitCode = 0;
    std::string standardOutput;
    std::string standardError;
};

// The check of an option naming a folder, such as --data: an empty name is refused, since
// the system would take it for the current folder.
CLI::Validator FolderName();

// Parses `arguments` (without the program's name). Nothing when the program is to run with
// the options stored in `app`'s variables; otherwise how it ends. An std::invalid_argument
// thrown by an option's own check is a usage error too, with its message.
std::optional<EarlyEnd> Parse(CLI::App& app, const std::vector<std::string>& arguments);

// Writes an early end to the standard streams; returns its status.
int Finish(const EarlyEnd& end);

}  // namespace zavro::cli
