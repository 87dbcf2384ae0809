// Measures a seek by replay as the director's cut makes it: from the request to the frame at
// the target rendered to RGB pixels, and on to the sound of that retrace mixed, the music
// caught up to where an unbroken run has it (a host shows the frame before it mixes the sound). Replays the show from
// its start for each of a fixed set of random targets over the whole show, and prints the median and the worst.
//   zavro-seek-bench [targets [data folder [key]]]
// The data folder is by default the one beside the program; the key, chosen on the title
// screen, by default 1 (with music).

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "driver/Program.h"
#include "host/desktop/PosixDataFolder.h"
#include "host/director/DataInMemory.h"
#include "host/headless/HeadlessHost.h"
#include "host/present/FrameRenderer.h"

namespace {

// The whole show with music, in retraces.
constexpr std::int64_t kShowRetraces = 20116;

struct Latency {
    double frame = 0;  // milliseconds to the target's frame in pixels
    double sound = 0;  // to the target's sound mixed as well
};

Latency Seek(zavro::DataFolder& data, const std::string& key, std::int64_t target, std::uint64_t& checksum) {
    using Clock = std::chrono::steady_clock;
    const auto since = [start = Clock::now()] {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    Latency latency;
    zavro::HeadlessHost host(data, {{key, std::nullopt}});
    zavro::RgbImage picture;
    host.SetFrameObserver([&](std::int64_t retrace, const zavro::Frame& frame) {
        if (retrace != target) return;
        zavro::RenderFrame(frame, picture);
        latency.frame = since();
    });
    host.AudioSink().SetListener([&](const zavro::AudioFormat&, std::int64_t, std::span<const std::int16_t> samples) {
        if (!samples.empty()) checksum += static_cast<std::uint16_t>(samples.back());
    });
    host.BeginAt(target, zavro::VirtualAudioSink::Unheard::Skipped);
    // The retrace after the target's, so the target's sound is mixed too.
    host.StopAfterRetrace(target + 1);
    zavro::RunProgram(host);
    latency.sound = since();
    checksum += picture.pixels[picture.pixels.size() / 2];
    return latency;
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    zavro::PosixDataFolder disk(argc > 2 ? std::filesystem::path(argv[2])
                                         : std::filesystem::path(argv[0]).parent_path());
    // As the director's cut reads them.
    zavro::DataInMemory data(disk);
    const std::string key = argc > 3 ? argv[3] : "1";
    std::mt19937 random(20261214);
    std::uniform_int_distribution<std::int64_t> anywhere(0, kShowRetraces - 1);
    std::vector<double> frame;
    std::vector<double> sound;
    std::uint64_t checksum = 0;
    for (int seek = 0; seek < count; ++seek) {
        const Latency latency = Seek(data, key, anywhere(random), checksum);
        frame.push_back(latency.frame);
        sound.push_back(latency.sound);
    }
    std::cout << "seek by replay, key " << key << ", " << count << " random targets (checksum " << checksum << ")\n";
    for (auto& [what, figures] : {std::pair{"frame shown", &frame}, std::pair{"music caught up", &sound}}) {
        std::ranges::sort(*figures);
        std::cout << "  " << what << ": median " << (*figures)[figures->size() / 2] << " ms, worst " << figures->back()
                  << " ms\n";
    }
    std::cout << "  target: the frame within 50 ms\n";
}
