// Measures the whole show on the headless host: every retrace's frame hashed and converted
// to RGB pixels (the 32-bit form a window or video encoder takes), as a capture would.
//   zavro-headless-show-bench [repetitions [data folder]]   (the data folder: beside the program)

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <vector>

#include "driver/Program.h"
#include "host/FrameDump.h"
#include "host/FrameRenderer.h"
#include "host/HeadlessHost.h"
#include "host/PosixDataFolder.h"

int main(int argc, char** argv) {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    zavro::PosixDataFolder data(argc > 2 ? std::filesystem::path(argv[2])
                                         : std::filesystem::path(argv[0]).parent_path());
    double best = 1e9;
    std::int64_t retraces = 0;
    std::uint64_t checksum = 0;
    for (int run = 0; run < repetitions; ++run) {
        zavro::HeadlessHost host(data, {{"0", std::nullopt}});
        zavro::FrameHasher hasher;
        std::vector<std::uint32_t> pixels;
        host.SetFrameObserver([&](std::int64_t, const zavro::Frame& frame) {
            checksum ^= hasher.Hash(frame, host.VideoMemoryChanges());
            zavro::RenderFrameXrgb(frame, pixels);
        });
        const auto start = std::chrono::steady_clock::now();
        const zavro::ProgramResult result = zavro::RunProgram(host);
        host.FinishRun();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        if (result.exitCode != 0) {
            std::cerr << "the show ended with exit status " << result.exitCode << " " << result.hostStopReason << '\n';
            return 1;
        }
        best = std::min(best, elapsed.count());
        retraces = host.RetraceCount();
    }
    const auto count = static_cast<double>(retraces);
    std::cout << "whole show, headless, every frame hashed and rendered: " << retraces << " retraces in " << best
              << " s (best of " << repetitions << "), " << static_cast<long long>(count / best) << " retraces/s, "
              << (count / static_cast<double>(zavro::kRetracesPerSecond)) / best << "x real time (checksum "
              << zavro::HashText(checksum) << ")\n";
    return 0;
}
