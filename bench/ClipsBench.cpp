// Measures the recorder's clips side by side on the same ranges: the bytes of the GIF, the
// lossless WebP and the APNG at the clip size, and the CPU time each writer takes on top of
// the show's own run, the GIF's against its goal of a second for a whole scene.
//   zavro-clips-bench [output folder [data folder]]
// The clips are left in the output folder (by default the current one) to be compared with
// ffmpeg's palettegen/paletteuse recipe by hand (bench/README.md has the commands). The data
// folder is by default the one beside the program.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ProcessTimes.h"
#include "driver/Program.h"
#include "host/clips/GifWriter.h"
#include "host/clips/WebpWriter.h"
#include "host/desktop/PosixDataFolder.h"
#include "host/export/ApngWriter.h"
#include "host/headless/HeadlessHost.h"

namespace {

namespace fs = std::filesystem;

struct Range {
    const char* name;
    std::int64_t from;
    std::int64_t until;
};

// With --keys 1: the chomping disc whole, and the first 5 s of the fractal and of the scroller.
constexpr Range kRanges[] = {
    {"disc", 5966, 7660},
    {"fractal", 14960, 14960 + 349},
    {"scroller", 7661, 7661 + 349},
};

struct Format {
    const char* extension;
    std::unique_ptr<zavro::ClipWriter> (*make)(const std::string& path);
};

const Format kFormats[] = {
    {"gif",
     [](const std::string& path) -> std::unique_ptr<zavro::ClipWriter> {
         return std::make_unique<zavro::GifWriter>(path, std::nullopt);
     }},
    {"webp",
     [](const std::string& path) -> std::unique_ptr<zavro::ClipWriter> {
         return std::make_unique<zavro::WebpWriter>(path, std::nullopt);
     }},
    {"apng",
     [](const std::string& path) -> std::unique_ptr<zavro::ClipWriter> {
         return std::make_unique<zavro::ApngWriter>(path, std::nullopt);
     }},
};

// Runs the range once for one writer; returns its CPU seconds, the show's own excluded.
double WriteClip(zavro::DataFolder& data, const Range& range, zavro::ClipWriter& writer) {
    zavro::HeadlessHost host(data, {{"1", std::nullopt}});
    host.BeginAt(range.from, zavro::VirtualAudioSink::Unheard::Skipped);
    host.StopAfterRetrace(range.until);
    double seconds = 0;
    host.SetFrameObserver([&](std::int64_t retrace, const zavro::Frame& frame) {
        const double start = zavro::bench::ThreadCpuSeconds();
        writer.AddFrame(retrace - range.from, frame);
        seconds += zavro::bench::ThreadCpuSeconds() - start;
    });
    zavro::RunProgram(host);
    const double start = zavro::bench::ThreadCpuSeconds();
    writer.Complete(range.until - range.from + 1);
    writer.Commit();
    return seconds + zavro::bench::ThreadCpuSeconds() - start;
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path out = argc > 1 ? fs::path(argv[1]) : fs::current_path();
    const fs::path dataFolder = argc > 2 ? fs::path(argv[2]) : fs::path(argv[0]).parent_path();
    zavro::PosixDataFolder data(dataFolder);
    std::printf("%-9s %9s  %12s %8s  %12s %8s  %12s %8s\n", "range", "retraces", "GIF bytes", "CPU s", "WebP bytes",
                "CPU s", "APNG bytes", "CPU s");
    for (const Range& range : kRanges) {
        std::printf("%-9s %9lld", range.name, static_cast<long long>(range.until - range.from + 1));
        for (const Format& format : kFormats) {
            const std::string path = (out / (std::string(range.name) + "." + format.extension)).string();
            const auto writer = format.make(path);
            const double seconds = WriteClip(data, range, *writer);
            std::printf("  %12lld %8.3f", static_cast<long long>(fs::file_size(path)), seconds);
        }
        std::printf("\n");
    }
    std::printf("goal: a scene's GIF at 320x240 in under 1 s of CPU\n");
    return 0;
}
