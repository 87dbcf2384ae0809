// zavro-record: plays the show headless, as fast as the machine allows, for tests and capture.

#include <unistd.h>

#include <atomic>
#include <exception>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "apps/CommandLine.h"
#include "apps/DataFileGuard.h"
#include "apps/OutputClashGuard.h"
#include "apps/RecordOptions.h"
#include "apps/Recorder.h"
#include "apps/SceneMoments.h"
#include "host/desktop/DataLocation.h"
#include "host/desktop/PosixDataFolder.h"
#include "host/desktop/StopSignals.h"
#include "host/messages/ProgramMessages.h"

// Parses the command line, chooses the data folder, runs the checks that need it, then hands the
// options to a Recorder. Any later std::invalid_argument is a usage error with status 2, and any
// other exception is status 1.
int main(int argc, char** argv) {
    zavro::SetProgramName("zavro-record");
    zavro::RecordOptions options;
    CLI::App app("", std::string(zavro::ProgramName()));
    zavro::cli::UseConventions(app);
    zavro::AddRecordOptions(app, options);
    // Help, version and parse errors end the program here, before any data folder is looked for.
    if (const auto end = zavro::cli::Parse(app, {argv + 1, argv + argc})) return zavro::cli::Finish(*end);
    try {
        const zavro::DataLocationChoice location =
            zavro::ChooseDataFolder(options.dataFolder, std::filesystem::current_path(), zavro::InstalledDataFolders());
        if (!location.notice.empty()) zavro::Say(location.notice);
        zavro::PosixDataFolder data(location.folder);
        // --scenes prints and returns before the output guards, since the option callback already
        // refused outputs given with it.
        if (options.listScenes) {
            zavro::PrintSceneList(std::cout, zavro::RecordedScenes(options, data));
            return 0;
        }
        // Scene names need the data, so they are resolved only once the folder is chosen, and
        // before the guards read the options.
        zavro::ResolveSceneMoments(options, data);
        zavro::RefuseOutputsOverDataFiles(options, data);
        zavro::RefuseOutputsSharingAFile(options);
        // Ctrl+C, SIGTERM and SIGHUP end the run at its next retrace, leaving no output that
        // looks finished; caught before the first output is begun.
        std::atomic<bool> interrupted{false};
        const zavro::StopSignals signals([&interrupted] { interrupted = true; });
        // Read before the options are moved into the recorder.
        const bool exporting = !options.videoPath.empty();
        std::vector<zavro::SceneSpan> scenes;
        // Scenes are worked out only when a palette timeline is written, and before the move.
        if (!options.paletteTimelinePath.empty()) scenes = zavro::RecordedScenes(options, data);
        zavro::Recorder recorder(std::move(options), data);
        recorder.NameTimelineScenes(std::move(scenes));
        recorder.StopWhenRequested(interrupted);
        // The bar is drawn only when standard error is a terminal; elsewhere the recorder gives
        // only the closing line.
        if (exporting) recorder.ShowProgress(zavro::MessageStream(), ::isatty(STDERR_FILENO) != 0);
        return recorder.Run(std::cout, zavro::MessageStream());
    } catch (const std::invalid_argument& error) {
        zavro::Say(std::string(error.what()) + "; try --help");
        return zavro::cli::kUsageExitCode;
    } catch (const std::exception& error) {
        zavro::Say(error.what());
        return 1;
    }
}
