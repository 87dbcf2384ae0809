// The least any program pays on this machine to show pictures through SDL's window surface, the
// yardstick for the window host's own figures: a bare SDL program, one thread, no show.
//   zavro-window-floor-bench            in a 960 x 720 window, 700 retraces each at 70 a second:
//       waking and looking at the window's events; that and writing every pixel of the window;
//       that and presenting them. CPU of this program in % of one core, the X server's beside it
//       when an Xvfb serves $DISPLAY.
//   zavro-window-floor-bench --verbose  opens the window as `zavro` does, presents one picture,
//       says when in the words of `zavro --verbose`, and waits to be ended; so that
//       `zavro-window-show-bench startup RUNS zavro-window-floor-bench` times it as it times zavro.
// Needs a display: xvfb-run -a -s "-screen 0 1600x1200x24" zavro-window-floor-bench

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "ProcessTimes.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 960;
constexpr int kHeight = 720;
constexpr int kRetraces = 700;
constexpr std::chrono::nanoseconds kRetracePeriod{1'000'000'000 / 70};

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what + ": " + SDL_GetError()); }

// SDL's video with the window surface straight from the display server, as `zavro` has it on a
// machine without a GPU.
class Window {
public:
    Window() {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        if (SDL_Init(SDL_INIT_VIDEO) < 0) Fail("cannot start SDL's video");
        window_ = SDL_CreateWindow("ZAVRO", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight, 0);
        if (window_ == nullptr) {
            SDL_Quit();
            Fail("cannot open a window");
        }
    }
    ~Window() {
        SDL_DestroyWindow(window_);
        SDL_Quit();
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Every pixel of the window, in `colour`.
    void Write(std::uint8_t colour) {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (surface == nullptr) Fail("cannot reach the window's pixels");
        for (int y = 0; y < surface->h; ++y) {
            std::memset(static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch,
                        colour, static_cast<std::size_t>(surface->w) * 4);
        }
    }

    void Present() {
        if (SDL_UpdateWindowSurface(window_) < 0) Fail("cannot present");
    }

private:
    SDL_Window* window_ = nullptr;
};

bool PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) return false;
    }
    return true;
}

enum class Work { Wake, Write, Present };

void MeasureRetraces(Window& window, Work work, const char* what) {
    const std::optional<pid_t> server = zavro::bench::XvfbServingDisplay();
    const std::optional<double> serverAtStart = zavro::bench::ProcessCpuSeconds(server);
    const double cpuAtStart = zavro::bench::OwnCpuSeconds();
    const Clock::time_point start = Clock::now();
    for (int retrace = 1; retrace <= kRetraces; ++retrace) {
        std::this_thread::sleep_until(start + retrace * kRetracePeriod);
        if (!PumpEvents()) return;
        if (work != Work::Wake) window.Write(static_cast<std::uint8_t>(retrace));
        if (work == Work::Present) window.Present();
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    std::cout << what << ": " << (zavro::bench::OwnCpuSeconds() - cpuAtStart) / wall * 100.0 << " % of one core";
    const std::optional<double> serverAtEnd = zavro::bench::ProcessCpuSeconds(server);
    if (serverAtStart && serverAtEnd)
        std::cout << ", X server " << (*serverAtEnd - *serverAtStart) / wall * 100.0 << " %";
    std::cout << '\n';
}

int FirstFrame(Clock::time_point launched) {
    Window window;
    window.Write(0);
    window.Present();
    const Clock::time_point shown = Clock::now();
    std::cerr << std::fixed << std::setprecision(1) << "zavro-window-floor-bench: first frame shown "
              << std::chrono::duration<double, std::milli>(shown - launched).count()
              << " ms after the program's main began (monotonic clock " << std::setprecision(6)
              << std::chrono::duration<double>(shown.time_since_epoch()).count() << " s)" << std::endl;
    SDL_Event event;
    while (SDL_WaitEvent(&event) != 0 && event.type != SDL_QUIT) {
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const Clock::time_point launched = Clock::now();
    try {
        if (argc == 2 && std::string(argv[1]) == "--verbose") return FirstFrame(launched);
        if (argc != 1) {
            std::cerr << "usage: zavro-window-floor-bench [--verbose]\n";
            return 2;
        }
        Window window;
        window.Write(0);
        window.Present();
        std::cout << kRetraces << " retraces at 70 a second in a " << kWidth << " x " << kHeight << " window\n";
        MeasureRetraces(window, Work::Wake, "waking and looking at events");
        MeasureRetraces(window, Work::Write, "and writing every pixel");
        MeasureRetraces(window, Work::Present, "and presenting them");
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "zavro-window-floor-bench: " << error.what() << '\n';
        return 1;
    }
}
