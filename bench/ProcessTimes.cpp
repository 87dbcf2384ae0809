/*
 * Reads CPU time from the kernel: this program's through getrusage, the calling thread's through
 * its thread CPU clock, and another process's from its /proc stat record. XvfbServingDisplay looks
 * through /proc for an Xvfb whose command line names $DISPLAY. Its optional pid goes straight into
 * ProcessCpuSeconds, so a missing server passes through as nothing.
 */
#include "ProcessTimes.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace zavro::bench {

double OwnCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Seconds and microseconds are summed apart; a microsecond sum above 1e6 is still right once
    // divided.
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double ThreadCpuSeconds() {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

std::optional<double> ProcessCpuSeconds(std::optional<pid_t> pid) {
    if (!pid) return std::nullopt;
    std::ifstream in("/proc/" + std::to_string(*pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.empty()) return std::nullopt;
    // The fields after the command name, which may hold spaces and ends at the last ')'.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    // The parsed text begins at field 3, so index counts from 3; fields 14 and 15 are utime and
    // stime, in clock ticks.
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index >= 14) ticks += std::stod(field);
    }
    // For example, 250 ticks at 100 ticks a second give 2.5 s.
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::optional<pid_t> XvfbServingDisplay() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr) return std::nullopt;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        // Only all-digit entries are processes.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(entry.path() / "cmdline");
        std::vector<std::string> arguments;
        // Arguments in cmdline are separated by NUL bytes.
        for (std::string argument; std::getline(in, argument, '\0');) arguments.push_back(argument);
        if (arguments.empty() || std::filesystem::path(arguments[0]).filename() != "Xvfb") continue;
        for (const std::string& argument : arguments) {
            // The argument must equal $DISPLAY exactly, such as ":99".
            if (argument == display) return static_cast<pid_t>(std::stoi(name));
        }
    }
    return std::nullopt;
}

}  // namespace zavro::bench
