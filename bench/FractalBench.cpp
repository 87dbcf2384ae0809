// zavro-fractal-bench: the wall time of the fractal of FractalScene alone, computed and
// written into video memory as the scene does it, without any retrace waits.

#include <algorithm>
#include <chrono>
#include <iostream>
#include <vector>

#include "driver/ShowRun.h"
#include "host/headless/HeadlessHost.h"
#include "host/headless/MemoryDataFolder.h"
#include "scenes/Scenes.h"
#include "video/Display.h"

int main() {
    constexpr int kRuns = 20;
    zavro::MemoryDataFolder noFiles;
    zavro::HeadlessHost host(noFiles);
    const zavro::ShowRun show(host);
    zavro::SelectGraphicsScreen();

    std::vector<double> milliseconds;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        zavro::DrawFractal();
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        milliseconds.push_back(elapsed.count());
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    std::cout << "fractal, " << kRuns << " runs: fastest " << milliseconds.front() << " ms, median "
              << milliseconds[milliseconds.size() / 2] << " ms\n";
    return 0;
}
