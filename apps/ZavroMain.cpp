// zavro: plays the show in a window.

#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <variant>

#include "apps/UnpacedStart.h"
#include "apps/WindowIconPixels.h"
#include "apps/ZavroOptions.h"
#include "driver/Program.h"
#include "host/desktop/DataLocation.h"
#include "host/desktop/NfoText.h"
#include "host/desktop/PosixDataFolder.h"
#include "host/director/DataInMemory.h"
#include "host/director/SceneList.h"
#include "host/director/ShowTimeline.h"
#include "host/messages/ProgramMessages.h"
#include "host/present/TextScreenText.h"
#include "host/present/TimeOfDay.h"
#include "host/window/WindowHost.h"

namespace {

// The monotonic clock's own reading as well, so that whoever started the program can tell how
// long it took from their own start.
void ReportFirstFrame(std::chrono::steady_clock::time_point mainBegan,
                      const std::optional<std::chrono::steady_clock::time_point>& shownAt) {
    if (!shownAt) {
        zavro::Say("no frame was shown");
        return;
    }
    const auto sinceMain = std::chrono::duration<double, std::milli>(*shownAt - mainBegan).count();
    const auto clock = std::chrono::duration<double>(shownAt->time_since_epoch()).count();
    std::ostringstream line;
    line << std::fixed << std::setprecision(1) << "first frame shown " << sinceMain
         << " ms after the program's main began (monotonic clock " << std::setprecision(6) << clock << " s)";
    zavro::Say(line.str());
}

void RunShow(zavro::Host& host) { zavro::RunProgram(host); }

// The director's cut from the data in `data`: its timeline, where it starts, and the time of
// day it keeps for every replay. Throws std::invalid_argument for a moment --at names that the
// show does not reach with the cut's title key.
void PrepareDirectorCut(zavro::DirectorCut& cut, const std::optional<zavro::ShowMoment>& at, zavro::DataFolder& data) {
    cut.timeline =
        zavro::ShowTimeline(zavro::ListScenes(RunShow, data, {{cut.titleKey, std::nullopt}}), "key " + cut.titleKey);
    cut.startTime = zavro::HundredthsSinceMidnightAt(std::chrono::system_clock::now());
    if (at) cut.at = cut.timeline.ShownRetraceOf(*at, "--at");
}

}  // namespace

int main(int argc, char** argv) {
    const auto mainBegan = std::chrono::steady_clock::now();
    zavro::SetProgramName("zavro");
    const auto commandLine = zavro::ParseZavroCommandLine({argv + 1, argv + argc});
    if (const auto* end = std::get_if<zavro::cli::EarlyEnd>(&commandLine)) return zavro::cli::Finish(*end);
    zavro::ZavroOptions options = std::get<zavro::ZavroOptions>(commandLine);
    try {
        options.window.unpacedUntil = zavro::UnpacedUntilFrom(std::getenv(zavro::kUnpacedUntilVariable));
    } catch (const std::invalid_argument& error) {
        zavro::Say(error.what());
        return zavro::cli::kUsageExitCode;
    }
    options.window.icon = zavro::WindowIcon{zavro::kWindowIconSide, zavro::kWindowIconPixels};
    try {
        if (options.showNfo) return zavro::PrintNfo(options.dataFolder, std::cout, zavro::MessageStream());
        const zavro::DataLocationChoice location =
            zavro::ChooseDataFolder(options.dataFolder, std::filesystem::current_path(), zavro::InstalledDataFolders());
        if (!location.notice.empty()) zavro::Say(location.notice);
        zavro::PosixDataFolder folder(location.folder);
        // The director's cut replays the show for every seek, from data held in memory.
        std::optional<zavro::DataInMemory> inMemory;
        if (options.window.director) inMemory.emplace(folder);
        zavro::DataFolder& data = inMemory ? static_cast<zavro::DataFolder&>(*inMemory) : folder;
        if (options.window.director) PrepareDirectorCut(*options.window.director, options.directorAt, data);

        bool showEndedByItself = false;
        std::optional<zavro::Frame> finalDisplay;
        int exitCode = 0;
        {
            zavro::WindowHost host(data, options.window);
            if (options.verbose) host.ReportSoundTo(&zavro::MessageStream());
            exitCode = host.Run([&showEndedByItself](zavro::Host& showHost) {
                const zavro::ProgramResult result = zavro::RunProgram(showHost);
                showEndedByItself = result.hostStopReason.empty();
                return result.exitCode;
            });
            // The director's cut ends only when the user ends it, wherever the show stands.
            if (showEndedByItself && !options.window.director && host.FinalDisplay() != nullptr) {
                finalDisplay = *host.FinalDisplay();
            }
            if (options.verbose) ReportFirstFrame(mainBegan, host.FirstFrameShownAt());
        }
        // The window is gone; a closing text stays readable in the terminal, as it stayed on
        // the PC's screen.
        if (finalDisplay && finalDisplay->screen != zavro::Screen::Graphics) {
            std::cout << zavro::TextScreenText(*finalDisplay) << std::flush;
            if (!std::cout) {
                zavro::Say("cannot write the closing text to standard output");
                return 1;
            }
        }
        return exitCode;
    } catch (const std::invalid_argument& error) {
        // A --data folder that does not exist is a wrong command line.
        zavro::Say(std::string(error.what()) + "; try --help");
        return zavro::cli::kUsageExitCode;
    } catch (const std::exception& error) {
        zavro::Say(error.what());
        return 1;
    }
}
