#include "video/RuntimeError.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "video/Display.h"
#include "video/Files.h"
#include "video/Machine.h"
#include "video/Keyboard.h"
#include "video/Palette.h"
#include "video/Text.h"

namespace zavro {
namespace {

// The report's short pause before it takes a key, so a key held down as the error struck
// does not dismiss it unseen: a quarter of a second.
constexpr int kReportPauseRetraces = 17;

std::uint16_t FoldedHash(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (const char character : text) {
        hash = (hash ^ static_cast<std::uint8_t>(character)) * 16777619u;
    }
    return static_cast<std::uint16_t>(hash ^ (hash >> 16));
}

// The source file's name without its directory, so the location stays the same wherever
// the program was built.
std::string_view BaseName(std::string_view path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// "1A2B:0042": where in the program the failing call was made, stable from run to run.
std::string ErrorLocationText(const char* file, unsigned line) {
    char text[10];
    std::snprintf(text, sizeof text, "%04X:%04X", FoldedHash(BaseName(file)),
                  static_cast<unsigned>(line & 0xFFFF));
    return text;
}

}  // namespace

std::string RuntimeErrorMessage(int code) {
    switch (code) {
        case kIllegalFunctionCall: return "Illegal function call";
        case kOverflow: return "Overflow";
        case kBadFileNumber: return "Bad file number";
        case kFileNotFound: return "File not found";
        case kBadFileMode: return "Bad file mode";
        case kFileAlreadyOpen: return "File already open";
        case kBadRecordNumber: return "Bad record number";
        case kTooManyFiles: return "Too many files";
        case kPathFileAccessError: return "Path/File access error";
        case kPathNotFound: return "Path not found";
        default: return "Unprintable error";
    }
}

void FatalRuntimeError(int code, const char* file, unsigned sourceLine) {
    bool& reporting = TheMachine().programEnd.reporting;
    // A refused call made while printing the report itself must not recurse.
    if (reporting) EndProgram(code);
    reporting = true;

    const std::string line =
        RuntimeErrorMessage(code) + " in module ZAVRO    at address " + ErrorLocationText(file, sourceLine);
    ActiveHost().ReportErrorLine(line);
    PrintLine("");
    PrintLine(line);
    PrintLine("");
    PrintText("Hit any key to return to system");
    WaitRetraces(kReportPauseRetraces - 1);
    while (!ReadKey().empty()) {
    }
    while (ReadKey().empty()) {
    }
    PrintLine("");
    reporting = false;
    EndProgram(code);
}

void RegisterExitRoutine(ExitRoutine routine) {
    std::vector<ExitRoutine>& exitRoutines = TheMachine().programEnd.exitRoutines;
    if (std::find(exitRoutines.begin(), exitRoutines.end(), routine) == exitRoutines.end()) {
        exitRoutines.push_back(routine);
    }
}

void EndProgram(int exitCode) {
    CloseAllFiles();
    std::vector<ExitRoutine>& exitRoutines = TheMachine().programEnd.exitRoutines;
    while (!exitRoutines.empty()) {
        const ExitRoutine routine = exitRoutines.back();
        exitRoutines.pop_back();
        routine();
    }
    if (CurrentScreen() != StartupScreen()) SwitchScreen(StartupScreen());
    throw ProgramExit{exitCode};
}

}  // namespace zavro
