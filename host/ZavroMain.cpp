// zavro: plays the show in a window.

#include <exception>
#include <iostream>
#include <memory>
#include <string>

#include "driver/Program.h"
#include "host/TextScreenText.h"
#include "host/WindowHost.h"
#include "video/Display.h"

namespace {

constexpr const char* kUsage =
    "usage: zavro\n"
    "Plays the show in a window. Alt+Enter toggles fullscreen; closing the window or Ctrl+C ends it.\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    if (argc > 1) {
        std::cerr << "zavro: unknown argument " << argv[1] << '\n' << kUsage;
        return 2;
    }
    try {
        // The display as the show left it, when it ended by itself.
        std::unique_ptr<zavro::Frame> finalDisplay;
        int exitCode = 0;
        {
            zavro::WindowHost host;
            exitCode = host.Run([&finalDisplay](zavro::Host& showHost) {
                const zavro::ProgramResult result = zavro::RunProgram(showHost);
                if (result.hostStopReason.empty()) {
                    finalDisplay = std::make_unique<zavro::Frame>();
                    zavro::CaptureFrame(*finalDisplay);
                }
                return result.exitCode;
            });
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
    } catch (const std::exception& error) {
        std::cerr << "zavro: " << error.what() << '\n';
        return 1;
    }
}
