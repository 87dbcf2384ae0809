// Measures the zavro program itself in a window on an X server of its own (Xvfb):
//   zavro-window-show-bench show KEY ZAVRO...   the whole show, played by each program given at
//       the same time, each on its own server, with KEY pressed for the title screen ("0" for
//       silence, "1" for the first sound device, on SDL's dummy driver): the CPU time of the
//       program and of its X server, in % of one core over the show.
//   zavro-window-show-bench sound KEY ZAVRO  the whole show with its sound played by a PulseAudio
//       server of its own into a null sink (a sound server on a clock of its own, without a
//       sound card): the program's own account of its output latency and of how closely the
//       music kept to the show's clock. Needs pulseaudio.
//   zavro-window-show-bench startup RUNS ZAVRO  from the program's exec to its first frame on
//       screen, as `zavro --verbose` reports it, over RUNS starts: minimum and median.
//   zavro-window-show-bench director WHEN SECONDS ZAVRO  the director's cut from WHEN, paused,
//       playing, in slow motion, each with and without the palette inspector: the CPU time of
//       the program and of its X server over SECONDS, in % of one core.
// Needs Xvfb; no display of its own.

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ProcessTimes.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double Seconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

// The CPU time of a process that is still there.
double RunningProcessCpuSeconds(pid_t pid) {
    const std::optional<double> seconds = zavro::bench::ProcessCpuSeconds(pid);
    if (!seconds) throw std::runtime_error("process " + std::to_string(pid) + " has gone");
    return *seconds;
}

pid_t Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnvironment,
            const std::string& outputPath, int keepFd = -1) {
    std::vector<std::string> variables(extraEnvironment);
    for (char** variable = environ; *variable != nullptr; ++variable) variables.emplace_back(*variable);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& variable : variables) envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    if (keepFd >= 0) posix_spawn_file_actions_adddup2(&actions, keepFd, keepFd);
    pid_t pid = -1;
    const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) throw std::runtime_error("cannot start " + arguments[0] + ": " + std::strerror(error));
    return pid;
}

// "NAME=value", built by appending: GCC 12 warns wrongly about `"literal" + string` at -O3.
std::string Variable(const char* name, const std::string& value) {
    std::string variable(name);
    variable += '=';
    variable += value;
    return variable;
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An X server on a display number it picks itself.
class Server {
public:
    explicit Server(const std::string& logPath) {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("cannot make a pipe");
        pid_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1600x1200x24", "-nolisten", "tcp"},
                     {}, logPath, fds[1]);
        close(fds[1]);
        std::string number;
        while (number.find('\n') == std::string::npos) {
            pollfd ready{fds[0], POLLIN, 0};
            char buffer[16];
            if (poll(&ready, 1, 20000) <= 0) throw std::runtime_error("Xvfb did not start");
            const ssize_t count = read(fds[0], buffer, sizeof buffer);
            if (count <= 0) throw std::runtime_error("Xvfb ended: " + ReadWholeFile(logPath));
            number.append(buffer, static_cast<std::size_t>(count));
        }
        close(fds[0]);
        name_ = ':';
        name_ += number.substr(0, number.find('\n'));
    }
    ~Server() {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;
    const std::string& Name() const { return name_; }
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

// The first top-level window whose title starts with `prefix`, waiting up to 30 s for it.
Window AwaitWindow(Display* connection, const std::string& prefix) {
    const Clock::time_point deadline = Clock::now() + 30s;
    while (Clock::now() < deadline) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        XQueryTree(connection, DefaultRootWindow(connection), &root, &parent, &children, &count);
        std::optional<Window> found;
        for (unsigned int i = 0; i < count && !found; ++i) {
            char* name = nullptr;
            if (XFetchName(connection, children[i], &name) != 0 && name != nullptr) {
                if (std::string_view(name).starts_with(prefix)) found = children[i];
                XFree(name);
            }
        }
        if (children != nullptr) XFree(children);
        if (found) return *found;
        std::this_thread::sleep_for(20ms);
    }
    throw std::runtime_error("no window titled " + prefix + "... appeared");
}

// The keys typed, one after the other, on the window whose title starts with `prefix` once it
// shows. Each event has a time of its own: a release and a press at the same time are what
// auto-repeat sends, and a repeated press is no new command.
void TypeKeysOnWindow(const std::string& display, const std::string& prefix, const std::vector<KeySym>& keys) {
    Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr) throw std::runtime_error("cannot connect to " + display);
    const Window window = AwaitWindow(connection, prefix);
    Time time = 1;
    for (const KeySym symbol : keys) {
        for (const int type : {KeyPress, KeyRelease}) {
            XEvent event{};
            event.xkey.type = type;
            event.xkey.window = window;
            event.xkey.root = DefaultRootWindow(connection);
            event.xkey.time = time += 100;
            event.xkey.same_screen = True;
            event.xkey.keycode = XKeysymToKeycode(connection, symbol);
            XSendEvent(connection, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
        }
    }
    XCloseDisplay(connection);
}

// The whole title of the window whose title starts with `prefix`.
std::string TitleOfWindow(const std::string& display, const std::string& prefix) {
    Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr) throw std::runtime_error("cannot connect to " + display);
    char* name = nullptr;
    std::string title;
    if (XFetchName(connection, AwaitWindow(connection, prefix), &name) != 0 && name != nullptr) {
        title = name;
        XFree(name);
    }
    XCloseDisplay(connection);
    return title;
}

// The key pressed on the window titled ZAVRO once it shows.
void PressKeyOnWindow(const std::string& display, KeySym symbol) { TypeKeysOnWindow(display, "ZAVRO", {symbol}); }

struct Player {
    std::string program;
    std::unique_ptr<Server> server;
    pid_t pid = -1;
    Clock::time_point started;
    double serverCpuAtStart = 0;
};

int WholeShow(const std::string& key, const std::vector<std::string>& programs) {
    std::vector<Player> players;
    for (const std::string& program : programs) {
        Player player;
        player.program = program;
        player.server =
            std::make_unique<Server>("/tmp/zavro-show-bench-xvfb-" + std::to_string(players.size()) + ".log");
        player.serverCpuAtStart = RunningProcessCpuSeconds(player.server->Pid());
        player.started = Clock::now();
        player.pid = Spawn({program}, {Variable("DISPLAY", player.server->Name()), "SDL_AUDIODRIVER=dummy"},
                           "/tmp/zavro-show-bench-" + std::to_string(players.size()) + ".out");
        players.push_back(std::move(player));
    }
    for (const Player& player : players) PressKeyOnWindow(player.server->Name(), XStringToKeysym(key.c_str()));
    for (Player& player : players) {
        int status = 0;
        rusage usage{};
        wait4(player.pid, &status, 0, &usage);
        const double wall = std::chrono::duration<double>(Clock::now() - player.started).count();
        const double server = RunningProcessCpuSeconds(player.server->Pid()) - player.serverCpuAtStart;
        const double own = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
        std::cout << player.program << ": status " << WEXITSTATUS(status) << ", " << wall << " s; CPU "
                  << own / wall * 100.0 << " % of one core, X server " << server / wall * 100.0
                  << " %; resident at most " << usage.ru_maxrss / 1024 << " MiB\n";
    }
    return 0;
}

// A PulseAudio server of its own, playing into a null sink: a sound server that runs on a clock
// of its own, as on a desktop, on a machine without a sound card.
class SoundServer {
public:
    SoundServer() {
        char folder[] = "/tmp/zavro-show-bench-pulse-XXXXXX";
        if (mkdtemp(folder) == nullptr) throw std::runtime_error("cannot make a folder for PulseAudio");
        folder_ = folder;
        pid_ = Spawn({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--load=module-null-sink",
                      "--load=module-native-protocol-unix"},
                     {RuntimeFolder()}, folder_ + "/log");
        const Clock::time_point deadline = Clock::now() + 20s;
        while (!std::filesystem::exists(folder_ + "/pulse/native")) {
            // An ended server is reaped here, and not signalled after.
            if (waitpid(pid_, nullptr, WNOHANG) != 0) pid_ = -1;
            if (pid_ < 0 || Clock::now() > deadline) {
                const std::string log = ReadWholeFile(folder_ + "/log");
                Stop();
                throw std::runtime_error("PulseAudio did not start: " + log);
            }
            std::this_thread::sleep_for(20ms);
        }
    }
    ~SoundServer() { Stop(); }
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;
    // Where its clients find it.
    std::string RuntimeFolder() const { return Variable("XDG_RUNTIME_DIR", folder_); }

private:
    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }

    pid_t pid_ = -1;
    std::string folder_;
};

int WholeShowSound(const std::string& key, const std::string& program) {
    const Server server("/tmp/zavro-sound-bench-xvfb.log");
    const SoundServer sound;
    const std::string outputPath = "/tmp/zavro-sound-bench.out";
    const pid_t pid =
        Spawn({program, "--verbose"},
              {Variable("DISPLAY", server.Name()), "SDL_AUDIODRIVER=pulseaudio", sound.RuntimeFolder()}, outputPath);
    PressKeyOnWindow(server.Name(), XStringToKeysym(key.c_str()));
    int status = 0;
    waitpid(pid, &status, 0);
    std::istringstream output(ReadWholeFile(outputPath));
    for (std::string line; std::getline(output, line);) {
        if (line.starts_with("zavro: sound:")) std::cout << line << '\n';
    }
    std::cout << program << ": status " << WEXITSTATUS(status) << '\n';
    return 0;
}

int Startup(int runs, const std::string& program) {
    Server server("/tmp/zavro-startup-bench-xvfb.log");
    std::vector<double> milliseconds;
    for (int run = 0; run < runs; ++run) {
        const std::string outputPath = "/tmp/zavro-startup-bench.out";
        const Clock::time_point launched = Clock::now();
        const pid_t pid =
            Spawn({program, "--verbose"}, {Variable("DISPLAY", server.Name()), "SDL_AUDIODRIVER=dummy"}, outputPath);
        std::this_thread::sleep_for(2s);
        kill(pid, SIGINT);
        waitpid(pid, nullptr, 0);
        const std::string output = ReadWholeFile(outputPath);
        const auto at = output.find("monotonic clock ");
        if (at == std::string::npos) throw std::runtime_error("no first frame reported: " + output);
        const double shown = std::stod(output.substr(at + 16));
        milliseconds.push_back((shown - std::chrono::duration<double>(launched.time_since_epoch()).count()) * 1e3);
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    std::cout << "exec to first frame over " << runs << " starts: min " << milliseconds.front() << " ms, median "
              << milliseconds[milliseconds.size() / 2] << " ms, max " << milliseconds.back() << " ms\n";
    return 0;
}

// The director's cut played from WHEN for `seconds`, once in each way below, each on an X
// server of its own: the program's CPU time and its X server's over those seconds.
int Director(const std::string& when, double seconds, const std::string& program) {
    struct Way {
        const char* name;
        std::vector<KeySym> keys;
    };
    const std::vector<Way> ways = {
        {"paused", {}},
        {"playing", {XK_space}},
        {"playing, palette inspector open", {XK_i, XK_space}},
        {"playing at 1/8 speed", {XK_bracketleft, XK_bracketleft, XK_bracketleft, XK_space}},
        {"playing at 1/8 speed, palette inspector open",
         {XK_i, XK_bracketleft, XK_bracketleft, XK_bracketleft, XK_space}},
    };
    for (const Way& way : ways) {
        const Server server("/tmp/zavro-director-bench-xvfb.log");
        const pid_t pid =
            Spawn({program, "--director", "--sound", "1", "--at", when, "--window", "960x720"},
                  {Variable("DISPLAY", server.Name()), "SDL_AUDIODRIVER=dummy"}, "/tmp/zavro-director-bench.out");
        TypeKeysOnWindow(server.Name(), "ZAVRO:", way.keys);
        // Past the replay to WHEN and the palette window's opening.
        std::this_thread::sleep_for(2s);
        const double ownAtStart = RunningProcessCpuSeconds(pid);
        const double serverAtStart = RunningProcessCpuSeconds(server.Pid());
        const Clock::time_point started = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        const double wall = std::chrono::duration<double>(Clock::now() - started).count();
        const double own = RunningProcessCpuSeconds(pid) - ownAtStart;
        const double serverCpu = RunningProcessCpuSeconds(server.Pid()) - serverAtStart;
        const std::string title = TitleOfWindow(server.Name(), "ZAVRO:");
        kill(pid, SIGINT);
        waitpid(pid, nullptr, 0);
        std::cout << way.name << ": CPU " << own / wall * 100.0 << " % of one core, X server "
                  << serverCpu / wall * 100.0 << " %; at the end: " << title << "\n";
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    try {
        if (arguments.size() >= 3 && arguments[0] == "show") {
            return WholeShow(arguments[1], {arguments.begin() + 2, arguments.end()});
        }
        if (arguments.size() == 3 && arguments[0] == "sound") return WholeShowSound(arguments[1], arguments[2]);
        if (arguments.size() == 3 && arguments[0] == "startup") return Startup(std::stoi(arguments[1]), arguments[2]);
        if (arguments.size() == 4 && arguments[0] == "director") {
            return Director(arguments[1], std::stod(arguments[2]), arguments[3]);
        }
        std::cerr << "usage: zavro-window-show-bench show KEY ZAVRO... | sound KEY ZAVRO | startup RUNS ZAVRO |\n"
                     "       director WHEN SECONDS ZAVRO\n";
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "zavro-window-show-bench: " << error.what() << '\n';
        return 1;
    }
}
