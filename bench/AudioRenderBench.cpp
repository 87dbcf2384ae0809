// Measures the CPU time the music takes where the audio thread spends it: mixing the
// module through the kit and the driver's output profile, started as the show starts it. Prints, for each of the six
// devices, the CPU time per second of sound as a share of one core; the target for the
// 16-bit stereo 44 kHz devices is under 2 %.
//
// usage: zavro-audio-bench [DATA-DIRECTORY] [SECONDS]
// The data directory holds ZAVRO.003 and ZAVRO.004; by default the folder of the program.

#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <string>

#include "ProcessTimes.h"
#include "driver/Program.h"
#include "driver/ShowRun.h"
#include "host/desktop/PosixDataFolder.h"
#include "host/headless/HeadlessHost.h"
#include "sound/Music.h"
#include "sound/SoundKit.h"
#include "video/RuntimeError.h"

namespace {

struct Device {
    const char* name;
    std::int32_t offset;
};

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path data =
        argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::path(argv[0]).parent_path();
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 60;
    if (seconds <= 0) {
        std::cerr << "usage: zavro-audio-bench [DATA-DIRECTORY] [SECONDS]\n";
        return 2;
    }

    const Device devices[] = {{"1 Smooth: 16-bit stereo 44 kHz, 8-tap", 34830},
                              {"2 Crisp: 16-bit stereo 44 kHz, none", 45260},
                              {"3 Warm: 8-bit stereo 22 kHz", 55707},
                              {"4 Radio: 8-bit mono 22 kHz", 23414},
                              {"5 Lo-fi: 8-bit mono 11 kHz", 0},
                              {"6 Beeper: 6-bit mono 16 kHz", 12278}};
    std::cout << "audio thread CPU per second of music, " << seconds << " s each\n";
    for (const Device& device : devices) {
        zavro::PosixDataFolder folder(data);
        zavro::HeadlessHost host(folder);
        const zavro::ShowRun run(host);
        std::int16_t outputByte = 1;
        try {
            zavro::StartMusic("ZAVRO.004", device.offset, outputByte);
        } catch (const zavro::ProgramExit&) {
            std::cerr << "zavro-audio-bench: the music does not start in " << data << ": " << host.ErrorLines().back()
                      << '\n';
            return 1;
        }

        // The headless sink mixes on this thread as each retrace passes, for a listener.
        std::int64_t mixed = 0;
        host.AudioSink().SetListener(
            [&mixed](const zavro::AudioFormat&, std::int64_t, std::span<const std::int16_t> samples) {
                mixed += static_cast<std::int64_t>(samples.size());
            });
        const double start = zavro::bench::ThreadCpuSeconds();
        for (int retrace = 0; retrace < seconds * zavro::kRetracesPerSecond; ++retrace) host.WaitRetrace();
        const double used = zavro::bench::ThreadCpuSeconds() - start;
        zavro::SndUnloadDriver();
        std::cout << "  " << std::left << std::setw(40) << device.name << std::right << std::fixed
                  << std::setprecision(2) << std::setw(6) << 100 * used / seconds << " % of one core (" << mixed
                  << " samples)\n";
    }
    return 0;
}
