// Times one window picture at 960 x 720 from a graphics frame whose palette changed: the fused
// sharp painter against the palette conversion followed by nearest-neighbour scaling. Reports
// the fastest of many rounds, which a busy machine disturbs least.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "ProcessTimes.h"
#include "host/present/FrameRenderer.h"
#include "host/present/NearestScale.h"
#include "host/present/PicturePainter.h"

namespace {

using Clock = std::chrono::steady_clock;

// 960 is three times 320, but 720 is 3.6 times the 200 rows of the frame, so the vertical factor
// is not a whole one.
constexpr int kWidth = 960;
constexpr int kHeight = 720;
constexpr int kRounds = 2000;

// Takes the shortest of kRounds timings, in wall-clock microseconds.
template <typename Paint>
double FastestMicroseconds(zavro::Frame& frame, const Paint& paint) {
    // Starts far above any timing, so the first round replaces it.
    double fastest = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        // Toggling the low bit of one DAC entry changes the palette every round. round % kDacSize
        // walks through the entries, and a value in 0..63 stays in 0..63.
        frame.dac[static_cast<std::size_t>(round % zavro::kDacSize)] ^= 1;
        const Clock::time_point start = Clock::now();
        paint();
        fastest = std::min(fastest, std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    return fastest;
}

// As in the window: one picture every 70th of a second, the target read whole by another thread
// (the X server) after each. The mean, in thread CPU time: what the window pays.
template <typename Paint>
double InWindowMicroseconds(zavro::Frame& frame, std::vector<std::uint32_t>& target, const Paint& paint) {
    // 280 pictures at 70 a second make four seconds.
    constexpr int kFrames = 280;
    std::vector<std::uint32_t> server(target.size());
    std::mutex mutex;
    std::condition_variable changed;
    int painted = 0;
    int read = 0;
    // Waits until the painter has finished picture N, copies the whole target as the server would,
    // then reports N read. Paint and copy thus never overlap.
    std::thread reader([&] {
        for (int picture = 1; picture <= kFrames; ++picture) {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return painted == picture; });
            std::copy(target.begin(), target.end(), server.begin());
            read = picture;
            changed.notify_all();
        }
    });
    double total = 0;
    const Clock::time_point start = Clock::now();
    for (int round = 1; round <= kFrames; ++round) {
        // The deadlines are counted from start, one every 1'000'000 / 70 = 14285 us, so a slow
        // paint does not push the later ones back.
        std::this_thread::sleep_until(start + round * std::chrono::microseconds(1'000'000 / 70));
        frame.dac[static_cast<std::size_t>(round % zavro::kDacSize)] ^= 1;
        // Thread CPU time leaves out the sleep and the reader's copy on the other thread.
        const double before = zavro::bench::ThreadCpuSeconds();
        paint();
        total += (zavro::bench::ThreadCpuSeconds() - before) * 1e6;
        // The lock and the wait come after the measure, so waiting for the reader is not counted.
        std::unique_lock lock(mutex);
        painted = round;
        changed.notify_all();
        changed.wait(lock, [&] { return read == round; });
    }
    reader.join();
    return total / kFrames;
}

}  // namespace

int main() {
    auto frame = std::make_unique<zavro::Frame>();
    frame->screen = zavro::Screen::Graphics;
    // i * 7 / 3, cut to a byte, spreads the indices unevenly: i = 3 gives 7, i = 4 gives 9.
    for (std::size_t i = 0; i < frame->videoMemory.size(); ++i)
        frame->videoMemory[i] = static_cast<std::uint8_t>(i * 7 / 3);
    for (std::size_t i = 0; i < frame->dac.size(); ++i) frame->dac[i] = static_cast<std::uint8_t>(i & 63);
    // Sized for the largest target, 1000 x 750. The 960-wide runs use only part of it, with their
    // own stride.
    std::vector<std::uint32_t> window(1000 * 750);
    std::vector<std::uint32_t> converted;
    zavro::PicturePainter painter;

    // The frame is first converted to 320 x 200 XRGB, then scaled into the window.
    const double nearest = FastestMicroseconds(*frame, [&] {
        zavro::RenderFrameXrgb(*frame, converted);
        zavro::ScaleNearest({converted.data(), 320, 200, 320}, {window.data(), kWidth, kHeight, kWidth});
    });
    const double sharp =
        FastestMicroseconds(*frame, [&] { painter.Paint(*frame, true, kWidth, kHeight, window.data(), kWidth); });
    const double whole =
        FastestMicroseconds(*frame, [&] { painter.Paint(*frame, true, kWidth, 600, window.data(), kWidth); });
    // 1000 / 320 = 3.125 and 750 / 200 = 3.75, so some source columns cover 3 window columns and
    // others 4.
    const double sharpOdd =
        FastestMicroseconds(*frame, [&] { painter.Paint(*frame, true, 1000, 750, window.data(), 1000); });
    const double inWindow = InWindowMicroseconds(
        *frame, window, [&] { painter.Paint(*frame, true, kWidth, kHeight, window.data(), kWidth); });
    // Writing one value into every row costs little more than the stores, giving a floor for the
    // paint measured just above.
    const double filled = InWindowMicroseconds(*frame, window, [&] {
        for (int y = 0; y < kHeight; ++y) std::fill_n(window.data() + y * kWidth, kWidth, frame->dac[0]);
    });
    std::cout << "960 x 720, palette conversion then nearest scaling: " << nearest << " us\n"
              << "960 x 720, sharp in one pass:                       " << sharp << " us (" << nearest / sharp
              << " times faster)\n"
              << "960 x 600, whole factors only:                      " << whole << " us\n"
              << "1000 x 750, sharp in one pass (mixed columns too):  " << sharpOdd << " us\n"
              << "960 x 720, sharp, 70 a second, read between:        " << inWindow << " us (mean)\n"
              << "960 x 720, filled with one value, the same way:     " << filled << " us (mean)\n";
    return 0;
}
