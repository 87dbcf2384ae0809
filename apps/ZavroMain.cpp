// zavro: plays the show in a window.

#include <chrono>
#include <exception>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "driver/Program.h"
#include "host/DataLocation.h"
#include "host/PosixDataFolder.h"
#include "host/TextScreenText.h"
#include "host/WindowHost.h"

namespace {

constexpr const char* kUsage =
    "usage: zavro [--data DIR] [--scaling sharp|integer|nearest] [--verbose]\n"
    "       zavro --help | --version\n"
    "Plays the show in a window.\n"
    "  --data DIR  read the data files from DIR (by default: the current directory when it\n"
    "              holds them, else the folder installed with the program)\n"
    "  --scaling sharp|integer|nearest\n"
    "              sharp (the default): every pixel the same size, its edges soft by at most\n"
    "              one screen pixel; integer: whole multiples only, with black bars;\n"
    "              nearest: hard edges, pixels one screen pixel larger or smaller\n"
    "  --verbose   say on standard error when the first frame was shown\n"
    "Keys: on the title screen 0 for silence or 1 to 6 for a sound device; Alt+Enter toggles\n"
    "full screen; closing the window or Ctrl+C (or SIGTERM, SIGHUP) ends the program at once.\n"
    "Exit status: 0 at the show's end, 1 for an error (such as a lost display), 2 for a wrong\n"
    "command line, 130 when ended early, or the error code of the show's fatal report (such\n"
    "as 53, File not found).\n";

std::chrono::steady_clock::time_point mainBegan;

struct Options {
    std::optional<std::filesystem::path> dataFolder;
    zavro::Scaling scaling = zavro::Scaling::Sharp;
    bool verbose = false;
};

// Throws std::invalid_argument with a message for the user.
Options ParseOptions(const std::vector<std::string>& arguments) {
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--data") {
            if (i + 1 >= arguments.size()) throw std::invalid_argument("--data needs a value");
            options.dataFolder = arguments[++i];
        } else if (arguments[i] == "--scaling") {
            if (i + 1 >= arguments.size()) throw std::invalid_argument("--scaling needs a value");
            const auto scaling = zavro::ScalingNamed(arguments[++i]);
            if (!scaling) throw std::invalid_argument("--scaling takes sharp, integer or nearest, not " + arguments[i]);
            options.scaling = *scaling;
        } else if (arguments[i] == "--verbose") {
            options.verbose = true;
        } else {
            throw std::invalid_argument("unknown argument " + arguments[i]);
        }
    }
    return options;
}

// The monotonic clock's own reading as well, so that whoever started the program can tell how
// long it took from their own start.
void ReportFirstFrame(const std::optional<std::chrono::steady_clock::time_point>& shownAt) {
    if (!shownAt) {
        std::cerr << "zavro: no frame was shown\n";
        return;
    }
    const auto sinceMain = std::chrono::duration<double, std::milli>(*shownAt - mainBegan).count();
    const auto clock = std::chrono::duration<double>(shownAt->time_since_epoch()).count();
    std::cerr << std::fixed << std::setprecision(1) << "zavro: first frame shown " << sinceMain
              << " ms after the program's main began (monotonic clock " << std::setprecision(6) << clock << " s)\n";
}

}  // namespace

int main(int argc, char** argv) {
    mainBegan = std::chrono::steady_clock::now();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    if (arguments.size() == 1 && arguments[0] == "--version") {
        std::cout << "zavro " << ZAVRO_VERSION << '\n';
        return 0;
    }
    try {
        const Options options = ParseOptions(arguments);
        const zavro::DataLocationChoice location =
            zavro::ChooseDataFolder(options.dataFolder, std::filesystem::current_path(), zavro::InstalledDataFolders());
        if (!location.notice.empty()) std::cerr << "zavro: " << location.notice << '\n';
        zavro::PosixDataFolder data(location.folder);

        bool showEndedByItself = false;
        std::optional<zavro::Frame> finalDisplay;
        int exitCode = 0;
        {
            zavro::WindowHost host(data, options.scaling);
            exitCode = host.Run([&showEndedByItself](zavro::Host& showHost) {
                const zavro::ProgramResult result = zavro::RunProgram(showHost);
                showEndedByItself = result.hostStopReason.empty();
                return result.exitCode;
            });
            if (showEndedByItself && host.FinalDisplay() != nullptr) finalDisplay = *host.FinalDisplay();
            if (options.verbose) ReportFirstFrame(host.FirstFrameShownAt());
        }
        // The window is gone; a closing text stays readable in the terminal, as it stayed on
        // the PC's screen.
        if (finalDisplay && finalDisplay->screen != zavro::Screen::Graphics) {
            std::cout << zavro::TextScreenText(*finalDisplay) << std::flush;
            if (!std::cout) {
                std::cerr << "zavro: cannot write the closing text to standard output\n";
                return 1;
            }
        }
        return exitCode;
    } catch (const std::invalid_argument& error) {
        std::cerr << "zavro: " << error.what() << "\ntry zavro --help\n";
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "zavro: " << error.what() << '\n';
        return 1;
    }
}
