#pragma once

// The run-time's fatal error report and the end of the program.

#include <string>
#include <vector>

namespace zavro {

inline constexpr int kIllegalFunctionCall = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kBadFileNumber = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kBadFileMode = 54;
inline constexpr int kFileAlreadyOpen = 55;
inline constexpr int kBadRecordNumber = 63;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kPathFileAccessError = 75;
inline constexpr int kPathNotFound = 76;

// The message of an error code, "Unprintable error" for a code without one.
std::string RuntimeErrorMessage(int code);

// Prints the report at the text cursor, waits for a key and ends the program with the
// error code as its exit status, so that a failed run never looks like a successful one.
[[noreturn]] void FatalRuntimeError(int code,
                                    const char* file = __builtin_FILE(),
                                    unsigned sourceLine = __builtin_LINE());

// Thrown by EndProgram to unwind the show to the program entry.
struct ProgramExit {
    int exitCode;
};

// Routines run once, newest first, when the program ends; registering one twice keeps one.
using ExitRoutine = void (*)();

// The program end's own state: the exit routines registered so far, and whether a report
// is being printed.
struct ProgramEndState {
    std::vector<ExitRoutine> exitRoutines;
    bool reporting = false;
};

void RegisterExitRoutine(ExitRoutine routine);

// The program end: closes every open file, runs the exit routines, returns to the start-up
// screen if another one is current, and unwinds to the program entry with `exitCode`.
[[noreturn]] void EndProgram(int exitCode);

}  // namespace zavro
