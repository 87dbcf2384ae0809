// zavro-record: plays the show headless, as fast as the machine allows, for tests and capture.

#include <atomic>
#include <exception>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/DataLocation.h"
#include "host/PosixDataFolder.h"
#include "host/StopSignals.h"
#include "tools/DataFileGuard.h"
#include "tools/RecordOptions.h"
#include "tools/Recorder.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
        std::cout << zavro::kRecordUsage;
        return 0;
    }
    if (arguments.size() == 1 && arguments[0] == "--version") {
        std::cout << "zavro-record " << ZAVRO_VERSION << '\n';
        return 0;
    }
    try {
        zavro::RecordOptions options = zavro::ParseRecordOptions(arguments);
        const zavro::DataLocationChoice location =
            zavro::ChooseDataFolder(options.dataFolder, std::filesystem::current_path(), zavro::InstalledDataFolders());
        if (!location.notice.empty()) std::cerr << "zavro-record: " << location.notice << '\n';
        zavro::PosixDataFolder data(location.folder);
        zavro::RefuseOutputsOverDataFiles(options, data);
        // Ctrl+C, SIGTERM and SIGHUP end the run at its next retrace, leaving no output that
        // looks finished; caught before the first output is begun.
        std::atomic<bool> interrupted{false};
        const zavro::StopSignals signals([&interrupted] { interrupted = true; });
        zavro::Recorder recorder(std::move(options), data);
        recorder.StopWhenRequested(interrupted);
        return recorder.Run(std::cout, std::cerr);
    } catch (const std::invalid_argument& error) {
        std::cerr << "zavro-record: " << error.what() << '\n' << zavro::kRecordUsage;
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "zavro-record: " << error.what() << '\n';
        return 1;
    }
}
