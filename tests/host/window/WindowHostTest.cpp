// The window host's ends that take the whole process with them: each run is made in a child
// process of its own, on SDL's dummy video driver, so no display is needed. Every wait is
// bounded.

#include "host/window/WindowHost.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <mutex>
#include <optional>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "driver/ShowRun.h"
#include "host/headless/MemoryDataFolder.h"
#include "scenes/SetupScreen.h"
#include "sound/Music.h"
#include "tests/TestSupport.h"
#include "tests/ChildEnd.h"
#include "video/RuntimeError.h"

namespace zavro {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kInterruptedExitCode = 130;
// What the child ends with when the host could not even be made.
constexpr int kHostFailed = 99;

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The lines of `text` that the program wrote as its own.
std::vector<std::string> ProgramLines(const std::string& text) {
    std::vector<std::string> found;
    std::stringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("zavro:")) found.push_back(line);
    }
    return found;
}

std::string Milliseconds(Clock::duration duration) {
    return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(duration).count()) + " ms";
}

// A window host in a child process, running `show`; killed if the test lets go of it while it
// still runs. The child's standard output and error go to `outputPath`, and `environment`
// ("NAME=value") is set in it before SDL starts.
class HostInChild {
public:
    // With `showData`, the show reads the data files the build generated; else it has none.
    HostInChild(const std::vector<std::string>& environment, const std::string& outputPath,
                const WindowHost::Show& show, const WindowOptions& options = {}, bool showData = false) {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("cannot make a pipe");
        pid_ = fork();
        if (pid_ < 0) throw std::runtime_error("cannot start a child process");
        if (pid_ == 0) RunChild(environment, outputPath, show, options, showData, fds[1]);
        close(fds[1]);
        startedFd_ = fds[0];
    }
    HostInChild(const HostInChild&) = delete;
    HostInChild& operator=(const HostInChild&) = delete;
    ~HostInChild() {
        close(startedFd_);
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    // Whether the show started within `limit`.
    bool AwaitShow(Clock::duration limit) const {
        pollfd ready{startedFd_, POLLIN, 0};
        const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(limit).count();
        char byte = 0;
        return poll(&ready, 1, static_cast<int>(milliseconds)) == 1 && read(startedFd_, &byte, 1) == 1;
    }

    void Signal(int number) const { kill(pid_, number); }

    // The wait status once it has ended within `limit`, else nothing.
    std::optional<int> WaitForEnd(Clock::duration limit) { return testing::WaitForChildEnd(pid_, limit); }

private:
    // Never returns: the child must not run on into the test runner's code.
    [[noreturn]] static void RunChild(const std::vector<std::string>& environment, const std::string& outputPath,
                                      const WindowHost::Show& show, const WindowOptions& options, bool showData,
                                      int startedFd) {
        const int output = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (output < 0) std::_Exit(kHostFailed);
        dup2(output, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
        // Whatever the test runner was started with, the signals do what they do by default.
        sigset_t none;
        sigemptyset(&none);
        pthread_sigmask(SIG_SETMASK, &none, nullptr);
        for (const int number : {SIGINT, SIGTERM, SIGHUP}) ::signal(number, SIG_DFL);
        for (const std::string& variable : environment) {
            const auto equals = variable.find('=');
            setenv(variable.substr(0, equals).c_str(), variable.substr(equals + 1).c_str(), 1);
        }
        try {
            MemoryDataFolder data;
            if (showData) testing::DataFiles(data).CopyGeneratedFiles();
            WindowHost host(data, options);
            const int status = host.Run([&](Host& showHost) {
                // The show starts while the window opens, and a stop before the window is open
                // ends the program at once; the sound device is there for the show only then.
                showHost.Audio();
                const char byte = 's';
                if (write(startedFd, &byte, 1) != 1) return kHostFailed;
                return show(showHost);
            });
            std::_Exit(status);
        } catch (const std::exception& error) {
            std::cerr << "the host failed: " << error.what() << std::endl;
            std::_Exit(kHostFailed);
        }
    }

    pid_t pid_ = -1;
    int startedFd_ = -1;
};

class WindowHostTest : public ::testing::Test {
protected:
    std::string OutputPath() const { return scratch_.Path() + "/host.out"; }
    std::string Output() const { return ReadWholeFile(OutputPath()); }

    testing::ScratchDirectory scratch_;
};

// A show stuck where no stop request reaches it, such as a call into a library that never
// returns.
int StuckShow(Host&) {
    std::mutex mutex;
    std::condition_variable nobodySignals;
    std::unique_lock lock(mutex);
    nobodySignals.wait(lock, [] { return false; });
    return 0;
}

TEST_F(WindowHostTest, AShowThatDoesNotStopIsLeftBehindAndTheProgramEndsWith130) {
    for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(number));
        HostInChild child({"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, OutputPath(), StuckShow);
        ASSERT_TRUE(child.AwaitShow(30s)) << Output();
        const Clock::time_point sent = Clock::now();
        child.Signal(number);
        // Generous for a sanitizer build on a busy machine: the host gives the show 100 ms.
        const auto status = child.WaitForEnd(5s);
        const Clock::duration took = Clock::now() - sent;
        ASSERT_TRUE(status.has_value()) << "the program did not end; it said: " << Output();
        std::cout << strsignal(number) << ": ended in " << Milliseconds(took) << '\n';
        ASSERT_TRUE(WIFEXITED(*status)) << "status " << *status << "; it said: " << Output();
        EXPECT_EQ(WEXITSTATUS(*status), kInterruptedExitCode) << Output();
        EXPECT_EQ(ProgramLines(Output()),
                  std::vector<std::string>{"zavro: the show did not stop in time; ending anyway"});
        EXPECT_GE(took, 100ms);
        EXPECT_LT(took, 3s);
    }
}

// Counts the device's pulls.
struct CountingSource : AudioSource {
    std::atomic<int> pulls{0};
    void Render(std::span<std::int16_t> samples) override {
        std::fill(samples.begin(), samples.end(), std::int16_t{0});
        ++pulls;
    }
};

// The sound device fails on its first write to a full disk, and SDL reports it removed, as it
// does for a USB headset pulled out.
TEST_F(WindowHostTest, TheShowGoesOnWhenTheSoundDeviceGoesAway) {
    const auto show = [](Host& host) {
        CountingSource source;
        AudioOutput& output = host.Audio();
        if (!output.Open({22050, 1, 16}, source)) return 3;
        output.Start();
        // Two seconds of show, far more than the device lasts.
        for (int retrace = 0; retrace < 140; ++retrace) host.WaitRetrace();
        // The music's end as the kit makes it, on a device that is gone.
        output.Stop();
        output.Close();
        return source.pulls.load() > 0 ? 0 : 4;
    };
    HostInChild child({"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=/dev/full"}, OutputPath(),
                      show);
    const auto status = child.WaitForEnd(60s);
    ASSERT_TRUE(status.has_value()) << "the program did not end; it said: " << Output();
    ASSERT_TRUE(WIFEXITED(*status)) << "status " << *status << "; it said: " << Output();
    EXPECT_EQ(WEXITSTATUS(*status), 0) << Output();
    EXPECT_EQ(ProgramLines(Output()),
              std::vector<std::string>{"zavro: the sound device went away; the show goes on without music"});
}

// No sound device can be opened at all: the title screen's answer, given ahead as `--sound`
// gives it, starts the music on a silent output that keeps its time, and the show plays on.
TEST_F(WindowHostTest, WithoutASoundDeviceTheMusicPlaysSilentlyAndTheShowGoesOn) {
    const auto show = [](Host& host) {
        try {
            ShowRun run(host);
            const SoundChoice choice = SetupScreen();
            if (choice.SoundOff) return 3;
            std::int16_t outputByte = 1;
            StartMusic("ZAVRO.004", choice.DriverOffset, outputByte);
            for (int retrace = 0; retrace < 70; ++retrace) host.WaitRetrace();
            MusicStopSequence();
            return MusicOn() ? 0 : 4;
        } catch (const ProgramExit& exit) {
            return exit.exitCode == 0 ? 5 : exit.exitCode;
        }
    };
    WindowOptions options;
    options.keysPressedEarly = {"1"};
    HostInChild child({"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=nonexistent"}, OutputPath(), show, options, true);
    const auto status = child.WaitForEnd(60s);
    ASSERT_TRUE(status.has_value()) << "the program did not end; it said: " << Output();
    ASSERT_TRUE(WIFEXITED(*status)) << "status " << *status << "; it said: " << Output();
    EXPECT_EQ(WEXITSTATUS(*status), 0) << Output();
    const std::vector<std::string> lines = ProgramLines(Output());
    ASSERT_EQ(lines.size(), 1u) << Output();
    EXPECT_TRUE(lines[0].starts_with("zavro: no audio output available")) << lines[0];
    EXPECT_TRUE(lines[0].ends_with("; playing without sound")) << lines[0];
    EXPECT_EQ(Output().find("Sound device does not respond"), std::string::npos) << Output();
}

}  // namespace
}  // namespace zavro
