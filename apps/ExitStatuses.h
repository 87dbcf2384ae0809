#pragma once

// The exit statuses of the programs and what each means, in one place: each program's
// --help prints its list, and README.md and the man pages say the same words, which
// ExitStatusDocsTest holds them to. The meanings are plain text, fit for all three: no
// markup, no line starting with a dot, no backslash, no vertical bar.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace zavro::cli {

struct ExitStatus {
    // A number, or "N" for the error code of the show's fatal report.
    std::string_view status;
    std::string_view meaning;
};

inline constexpr std::string_view kWrongCommandLine =
    "The command line was wrong; one line on standard error says what, ending with \"try --help\".";
inline constexpr std::string_view kFatalReport =
    "The show ended with its fatal error report, whose error code is the status, such as 53 (File not found) or "
    "54 (Bad file mode).";

inline constexpr ExitStatus kZavroExitStatuses[] = {
    {"0", "The show came to its end, or the window was closed."},
    {"1",
     "An error kept the program from running, such as no display to open a window on, or the display went away "
     "while the show ran."},
    {"2", kWrongCommandLine},
    {"130", "The program was interrupted: Ctrl+C, SIGINT, SIGTERM or SIGHUP."},
    {"N", kFatalReport},
};

inline constexpr ExitStatus kRecordExitStatuses[] = {
    {"0", "The show came to its end, or to the retrace given with --until."},
    {"1",
     "An error kept the program from running or from writing its output, or the run ended before the retrace of "
     "a --shot, a --dump or --from."},
    {"2", kWrongCommandLine},
    {"3",
     "The show waits for a key with none left, and no --until was given (with --until N the run goes on to "
     "retrace N through a key wait)."},
    {"130",
     "The run was interrupted by Ctrl+C, SIGINT, SIGTERM or SIGHUP: it stops at its next retrace and puts no "
     "unfinished output in place."},
    {"N", kFatalReport},
};

// "Exit status:" and a line for each status, its meaning wrapped under itself within
// `width` columns, for the end of a --help text.
std::string ExitStatusHelp(std::span<const ExitStatus> statuses, std::size_t width = 90);

}  // namespace zavro::cli
