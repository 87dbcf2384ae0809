// Measures the whole show on the headless host, as a capture runs it: every retrace's frame
// hashed, and in the second measure also converted to RGB pixels (the 32-bit form a window or
// video encoder takes). A frame whose display has not changed keeps the pixels of the one
// before, as a window or encoder would.
//   zavro-headless-show-bench [repetitions [data folder [key]]]
// The data folder is by default the one beside the program; the key, chosen on the title
// screen, by default 0.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "driver/Program.h"
#include "host/desktop/PosixDataFolder.h"
#include "host/headless/FrameDump.h"
#include "host/headless/HeadlessHost.h"
#include "host/present/FrameRenderer.h"

namespace {

struct Run {
    double seconds = 0;     // wall time
    double cpuSeconds = 0;  // the processor time of the run, less disturbed by other programs
    std::int64_t retraces = 0;
    std::uint64_t checksum = 0;  // of the hashes and pixels, so no work can be left out
};

std::optional<Run> RunShow(zavro::DataFolder& data, const std::string& key, bool convert) {
    zavro::HeadlessHost host(data, {{key, std::nullopt}});
    zavro::FrameHasher hasher;
    std::vector<std::uint32_t> pixels;
    std::optional<std::uint64_t> convertedChanges;
    Run run;
    host.SetFrameObserver([&](std::int64_t, const zavro::Frame& frame) {
        run.checksum ^= hasher.Hash(frame, host.VideoMemoryChanges());
        if (!convert) return;
        if (convertedChanges != host.DisplayChanges()) {
            zavro::RenderFrameXrgb(frame, pixels);
            convertedChanges = host.DisplayChanges();
        }
        run.checksum += pixels[pixels.size() / 2];
    });
    const std::clock_t cpuStart = std::clock();
    const auto start = std::chrono::steady_clock::now();
    const zavro::ProgramResult result = zavro::RunProgram(host);
    host.FinishRun();
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    if (result.exitCode != 0) {
        std::cerr << "the show ended with exit status " << result.exitCode << " " << result.hostStopReason << '\n';
        return std::nullopt;
    }
    run.retraces = host.RetraceCount();
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    zavro::PosixDataFolder data(argc > 2 ? std::filesystem::path(argv[2])
                                         : std::filesystem::path(argv[0]).parent_path());
    const std::string key = argc > 3 ? argv[3] : "0";
    for (const bool convert : {false, true}) {
        std::vector<double> seconds;
        std::vector<double> cpuSeconds;
        Run last;
        for (int repetition = 0; repetition < repetitions; ++repetition) {
            const std::optional<Run> run = RunShow(data, key, convert);
            if (!run) return 1;
            seconds.push_back(run->seconds);
            cpuSeconds.push_back(run->cpuSeconds);
            last = *run;
        }
        std::sort(seconds.begin(), seconds.end());
        std::sort(cpuSeconds.begin(), cpuSeconds.end());
        std::cout << "whole show, headless, every frame hashed" << (convert ? " and converted" : "") << ": "
                  << last.retraces << " retraces; of " << repetitions << " runs, wall min " << seconds.front()
                  << " s, median " << seconds[seconds.size() / 2] << " s; processor min " << cpuSeconds.front()
                  << " s, median " << cpuSeconds[cpuSeconds.size() / 2] << " s (checksum "
                  << zavro::HashText(last.checksum) << ")\n";
    }
    return 0;
}
