#include "ProcessTimes.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace zavro::bench {

std::optional<double> ProcessCpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.empty()) return std::nullopt;
    // The fields after the command name, which may hold spaces and ends at the last ')'.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index >= 14) ticks += std::stod(field);
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::optional<pid_t> XvfbServing(const std::string& display) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(entry.path() / "cmdline");
        std::vector<std::string> arguments;
        for (std::string argument; std::getline(in, argument, '\0');) arguments.push_back(argument);
        if (arguments.empty() || std::filesystem::path(arguments[0]).filename() != "Xvfb") continue;
        for (const std::string& argument : arguments) {
            if (argument == display) return static_cast<pid_t>(std::stoi(name));
        }
    }
    return std::nullopt;
}

}  // namespace zavro::bench
