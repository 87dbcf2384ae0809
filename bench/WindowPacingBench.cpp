// Measures the window host against its targets: start-up to the first frame shown, the cost of
// the show's Progress calls, and the CPU time and drift of 700 retraces paced with a write of
// the whole palette at each, as a fade does; then 700 more with nothing changing, as in the
// show's pauses. Beside each CPU figure, the X server's, when it is an Xvfb serving $DISPLAY.
// Exits 1 when a target is missed. Needs a display: xvfb-run -a <this program>.

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ProcessTimes.h"
#include "driver/Program.h"
#include "driver/ShowRun.h"
#include "host/headless/MemoryDataFolder.h"
#include "host/window/show/RetracePacer.h"
#include "host/window/WindowHost.h"
#include "video/Dac.h"
#include "video/Display.h"
#include "video/Machine.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPacedRetraces = 700;
constexpr auto kRetraceRate = static_cast<double>(zavro::kRetracesPerSecond);
constexpr int kProgressCalls = 10'000'000;
constexpr double kMaxCpuPercent = 2.0;
constexpr double kMaxDriftPercent = 0.1;
constexpr double kMaxStartupMilliseconds = 100.0;

struct Span {
    double wallSeconds = 0;
    std::int64_t retraces = 0;
    double cpuSeconds = 0;
    double showThreadCpuSeconds = 0;
    std::optional<double> serverCpuSeconds;
    // How much later against the grid the last retraces returned than the first ones.
    double gridShiftSeconds = 0;

    double CpuPercent() const { return cpuSeconds / wallSeconds * 100.0; }
    double DriftPercent() const {
        return std::abs(gridShiftSeconds) / (static_cast<double>(retraces) / kRetraceRate) * 100.0;
    }
};

struct Figures {
    double progressNanoseconds = 0;
    double clockReadNanoseconds = 0;
    Span fading;
    Span still;
};

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

long MaxResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A picture in which every colour index shows, so that every palette write changes all of it.
void DrawAllColours() {
    zavro::SelectGraphicsScreen();
    for (int y = 0; y < zavro::kScreenHeight; ++y) {
        for (int x = 0; x < zavro::kScreenWidth; ++x) {
            zavro::TheMachine().VideoMemory[static_cast<std::size_t>(y * zavro::kScreenWidth + x)] =
                static_cast<std::uint8_t>(x ^ y);
        }
    }
    zavro::NoteVideoMemoryChange();
}

// A wait returns a little after its grid point, later still when the machine is busy. The
// earliest return of a stretch of retraces, set against its grid point, shows where the grid
// lies; comparing the first and last tenths gives the drift without the scheduling noise.
double GridShift(Clock::time_point start, const std::vector<std::pair<std::int64_t, Clock::time_point>>& returns) {
    const auto earliest = [&](std::size_t from, std::size_t to) {
        double lateness = 1e9;
        for (std::size_t i = from; i < to; ++i) {
            const auto& [retrace, time] = returns[i];
            lateness = std::min(lateness, Seconds(time - start) - static_cast<double>(retrace) / kRetraceRate);
        }
        return lateness;
    };
    const std::size_t tenth = returns.size() / 10;
    return earliest(returns.size() - tenth, returns.size()) - earliest(0, tenth);
}

Span PaceRetraces(zavro::Host& host, bool writePalette) {
    host.WaitRetrace();
    const std::int64_t firstRetrace = host.RetraceCount();
    const double firstCpu = zavro::bench::OwnCpuSeconds();
    const double firstShowCpu = zavro::bench::ThreadCpuSeconds();
    const std::optional<pid_t> server = zavro::bench::XvfbServingDisplay();
    const std::optional<double> firstServerCpu = zavro::bench::ProcessCpuSeconds(server);
    const Clock::time_point start = Clock::now();
    std::vector<std::pair<std::int64_t, Clock::time_point>> returns;
    returns.reserve(kPacedRetraces);
    for (int frame = 0; frame < kPacedRetraces; ++frame) {
        if (writePalette) {
            zavro::SetDacWriteIndex(0);
            for (int component = 0; component < zavro::kDacSize; ++component) {
                zavro::WriteDacComponent((component + frame) & 63);
            }
        }
        host.WaitRetrace();
        returns.emplace_back(host.RetraceCount() - firstRetrace, Clock::now());
    }
    Span span;
    span.wallSeconds = Seconds(Clock::now() - start);
    span.cpuSeconds = zavro::bench::OwnCpuSeconds() - firstCpu;
    span.showThreadCpuSeconds = zavro::bench::ThreadCpuSeconds() - firstShowCpu;
    span.retraces = host.RetraceCount() - firstRetrace;
    const std::optional<double> lastServerCpu = zavro::bench::ProcessCpuSeconds(server);
    if (firstServerCpu && lastServerCpu) span.serverCpuSeconds = *lastServerCpu - *firstServerCpu;
    span.gridShiftSeconds = GridShift(start, returns);
    return span;
}

Figures Measure(zavro::Host& host) {
    Figures figures;
    auto start = Clock::now();
    for (int call = 0; call < kProgressCalls; ++call) host.Progress();
    figures.progressNanoseconds = Seconds(Clock::now() - start) * 1e9 / kProgressCalls;

    start = Clock::now();
    Clock::time_point latest = start;
    for (int read = 0; read < kProgressCalls / 10; ++read) latest = Clock::now();
    figures.clockReadNanoseconds = Seconds(latest - start) * 1e9 / (kProgressCalls / 10);

    DrawAllColours();
    figures.fading = PaceRetraces(host, true);
    figures.still = PaceRetraces(host, false);
    return figures;
}

bool Report(const std::string& what, double value, const char* unit, double target) {
    const bool met = value < target;
    std::cout << what << ": " << value << ' ' << unit << " (target under " << target << ' ' << unit << ")"
              << (met ? "" : "  MISSED") << '\n';
    return met;
}

bool ReportSpan(const std::string& name, const Span& span) {
    std::cout << name << ": " << span.retraces << " retraces in " << span.wallSeconds << " s, "
              << span.showThreadCpuSeconds / span.cpuSeconds * 100.0 << " % of the CPU time on the show thread\n";
    if (span.retraces != kPacedRetraces) {
        std::cout << "  the machine was too busy: the show skipped " << span.retraces - kPacedRetraces << " retraces\n";
    }
    const bool cpuMet = Report("  CPU", span.CpuPercent(), "% of one core", kMaxCpuPercent);
    if (span.serverCpuSeconds) {
        std::cout << "  X server: " << *span.serverCpuSeconds / span.wallSeconds * 100.0 << " % of one core\n";
    }
    const bool driftMet = Report("  drift", span.DriftPercent(), "%", kMaxDriftPercent);
    return cpuMet && driftMet;
}

}  // namespace

int main() {
    const Clock::time_point launched = Clock::now();
    try {
        Figures figures;
        std::optional<Clock::time_point> firstFrame;
        {
            zavro::MemoryDataFolder noFiles;
            zavro::WindowHost host(noFiles);
            host.Run([&figures](zavro::Host& showHost) {
                const zavro::ShowRun run(showHost);
                figures = Measure(showHost);
                return 0;
            });
            firstFrame = host.FirstFrameShownAt();
        }
        if (!firstFrame) throw std::runtime_error("no frame reached the window");

        std::cout << "Progress call: " << figures.progressNanoseconds
                  << " ns; a clock read: " << figures.clockReadNanoseconds << " ns, made once in "
                  << zavro::RetracePacer::kCallsPerClockRead << " calls\n"
                  << "resident memory at most: " << MaxResidentKilobytes() / 1024 << " MiB\n";
        bool met = ReportSpan("whole palette written at every retrace", figures.fading);
        met &= ReportSpan("nothing changing", figures.still);
        met &=
            Report("start-up to the first frame", Seconds(*firstFrame - launched) * 1e3, "ms", kMaxStartupMilliseconds);
        return met ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "zavro-window-pacing-bench: " << error.what() << '\n';
        return 1;
    }
}
