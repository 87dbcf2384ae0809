#pragma once

// What the window tests need to run the real program on an X server of their own: the
// program as a child process, the X server, and the test's own connection to it, to find the
// program's window by its title, photograph it, type keys into it and close it.

// Include it after GoogleTest and FFmpeg: Xlib's macros (None, Bool, Status) would clash with
// their names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/ChildEnd.h"

extern char** environ;

namespace zavro::window_test {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

inline std::optional<std::string> FindInPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::string candidate = folder + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

// A child process, killed if the test lets go of it while it still runs.
class Child {
public:
    // `arguments[0]` is the program. It gets this process's environment changed by
    // `environment`: "NAME=value" sets a variable, "NAME" removes it. `keepFd` is passed on
    // under the same number; standard output and error go to `outputPath`.
    Child(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
          const std::string& outputPath, int keepFd = -1) {
        const auto nameOf = [](const std::string& variable) { return variable.substr(0, variable.find('=')); };
        std::vector<std::string> variables;
        for (char** variable = environ; *variable != nullptr; ++variable) {
            const std::string name = nameOf(*variable);
            const bool changed = std::any_of(environment.begin(), environment.end(),
                                             [&](const std::string& change) { return nameOf(change) == name; });
            if (!changed) variables.emplace_back(*variable);
        }
        for (const std::string& change : environment) {
            if (change.find('=') != std::string::npos) variables.push_back(change);
        }
        std::vector<char*> argv;
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& variable : variables) envp.push_back(const_cast<char*>(variable.c_str()));
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        if (keepFd >= 0) posix_spawn_file_actions_adddup2(&actions, keepFd, keepFd);
        // Started from a test runner that ignores Ctrl+C or not, the program must see it.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t signals;
        sigemptyset(&signals);
        sigaddset(&signals, SIGINT);
        sigaddset(&signals, SIGTERM);
        sigaddset(&signals, SIGHUP);
        posix_spawnattr_setsigdefault(&attributes, &signals);
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&attributes, &signals);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
        const int error = posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        if (error != 0) throw std::runtime_error("cannot start " + arguments[0] + ": " + std::strerror(error));
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    void Signal(int signal) const { kill(pid_, signal); }

    // The wait status once it has ended within `limit`, else nothing.
    std::optional<int> WaitForEnd(Clock::duration limit) { return testing::WaitForChildEnd(pid_, limit); }

private:
    pid_t pid_ = -1;
};

inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An X server of the test's own on a display number it picks itself, so that parallel runs
// never collide.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const std::string& xvfb, const std::string& logPath) {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("cannot make a pipe");
        readFd_ = fds[0];
        fcntl(readFd_, F_SETFD, FD_CLOEXEC);
        server_.emplace(std::vector<std::string>{xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                                 "1600x1200x24", "-nolisten", "tcp"},
                        std::vector<std::string>{}, logPath, fds[1]);
        close(fds[1]);
        std::string number;
        const Clock::time_point deadline = Clock::now() + 20s;
        while (number.find('\n') == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            pollfd ready{readFd_, POLLIN, 0};
            if (left <= 0 || poll(&ready, 1, static_cast<int>(left)) <= 0) {
                throw std::runtime_error("Xvfb did not start: " + ReadWholeFile(logPath));
            }
            char buffer[16];
            const ssize_t count = read(readFd_, buffer, sizeof buffer);
            if (count <= 0) throw std::runtime_error("Xvfb ended: " + ReadWholeFile(logPath));
            number.append(buffer, static_cast<std::size_t>(count));
        }
        name_ = ":" + number.substr(0, number.find('\n'));
    }
    ~VirtualDisplay() { close(readFd_); }

    const std::string& Name() const { return name_; }

    // The X server dies at once, as a crashed one does, leaving its clients' connections
    // broken.
    void Kill() {
        server_->Signal(SIGKILL);
        if (!server_->WaitForEnd(10s)) throw std::runtime_error("Xvfb did not end");
    }

private:
    int readFd_ = -1;
    std::optional<Child> server_;
    std::string name_;
};

inline int lastXError = 0;

// A window that goes away while the test looks at it is an outcome to report, not a reason
// for Xlib to end the test runner.
inline int RecordXError(Display*, XErrorEvent* event) {
    lastXError = event->error_code;
    return 0;
}

struct Rgb {
    int r = 0, g = 0, b = 0;
};

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;
    const Rgb& At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
    void Add(int x, int y) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
};

inline bool IsFullRed(const Rgb& pixel) { return pixel.r >= 0xF0 && pixel.g <= 0x10 && pixel.b <= 0x10; }

// The test's own connection to the display, to find, resize, photograph and close the window.
class DisplayConnection {
public:
    explicit DisplayConnection(const std::string& name) : display_(XOpenDisplay(name.c_str())) {
        if (display_ == nullptr) throw std::runtime_error("cannot connect to " + name);
        XSetErrorHandler(RecordXError);
    }
    ~DisplayConnection() { XCloseDisplay(display_); }
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    // The viewable top-level window titled `title`.
    std::optional<Window> FindWindow(const std::string& title) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) == 0)
            return std::nullopt;
        std::optional<Window> found;
        for (unsigned int i = 0; i < count && !found; ++i) {
            char* name = nullptr;
            XWindowAttributes attributes{};
            if (XFetchName(display_, children[i], &name) != 0 && name != nullptr) {
                if (title == name && XGetWindowAttributes(display_, children[i], &attributes) != 0 &&
                    attributes.map_state == IsViewable) {
                    found = children[i];
                }
                XFree(name);
            }
        }
        if (children != nullptr) XFree(children);
        return found;
    }

    // The window's title, if it has one.
    std::optional<std::string> Title(Window window) {
        char* name = nullptr;
        if (XFetchName(display_, window, &name) == 0 || name == nullptr) return std::nullopt;
        std::string title(name);
        XFree(name);
        return title;
    }

    // The side of the first picture in the window's icon property, if it has one.
    std::optional<long> IconSide(Window window) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long left = 0;
        unsigned char* data = nullptr;
        const Atom icon = XInternAtom(display_, "_NET_WM_ICON", False);
        if (XGetWindowProperty(display_, window, icon, 0, 2, False, AnyPropertyType, &type, &format, &count, &left,
                               &data) != Success ||
            data == nullptr) {
            return std::nullopt;
        }
        const auto* values = reinterpret_cast<const long*>(data);
        std::optional<long> side;
        if (format == 32 && count == 2 && values[0] == values[1]) side = values[0];
        XFree(data);
        return side;
    }

    std::pair<int, int> Size(Window window) {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display_, window, &attributes);
        return {attributes.width, attributes.height};
    }

    void MoveResize(Window window, int width, int height) {
        XMoveResizeWindow(display_, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
        XSync(display_, False);
    }

    // The whole window, or only its top left `part` (width, height), for a window larger than
    // the screen, whose parts off the screen cannot be read.
    std::optional<Screenshot> Photograph(Window window, std::optional<std::pair<int, int>> part = std::nullopt) {
        auto [width, height] = Size(window);
        if (part) {
            width = std::min(width, part->first);
            height = std::min(height, part->second);
        }
        lastXError = 0;
        XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                                  AllPlanes, ZPixmap);
        XSync(display_, False);
        if (image == nullptr || lastXError != 0) return std::nullopt;
        Screenshot shot{width, height, {}};
        shot.pixels.reserve(static_cast<std::size_t>(width * height));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                shot.pixels.push_back({static_cast<int>((pixel & image->red_mask) >> 16),
                                       static_cast<int>((pixel & image->green_mask) >> 8),
                                       static_cast<int>(pixel & image->blue_mask)});
            }
        }
        XDestroyImage(image);
        return shot;
    }

    // A key pressed and let go on the window, as the keyboard sends it. Each event has a time
    // of its own, a second after the one before: a release and a press of the same key at the
    // same time are what the keyboard's auto-repeat sends.
    void TypeKey(Window window, KeySym symbol) {
        for (const int type : {KeyPress, KeyRelease}) {
            XEvent event{};
            event.xkey.type = type;
            event.xkey.window = window;
            event.xkey.root = DefaultRootWindow(display_);
            keyTime_ += 1000;
            event.xkey.time = keyTime_;
            event.xkey.same_screen = True;
            event.xkey.keycode = XKeysymToKeycode(display_, symbol);
            XSendEvent(display_, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
        }
        XSync(display_, False);
    }

    // The mouse pointer moved to (x, y) of the window, as the mouse moves it.
    void MovePointer(Window window, int x, int y) {
        XWarpPointer(display_, None, window, 0, 0, 0, 0, x, y);
        XSync(display_, False);
    }

    // The main mouse button pressed and let go at (x, y) of the window: the pointer moves
    // there, then the button's events come as the mouse sends them.
    void Click(Window window, int x, int y) {
        MovePointer(window, x, y);
        for (const int type : {ButtonPress, ButtonRelease}) {
            XEvent event{};
            event.xbutton.type = type;
            event.xbutton.window = window;
            event.xbutton.root = DefaultRootWindow(display_);
            keyTime_ += 1000;
            event.xbutton.time = keyTime_;
            event.xbutton.x = x;
            event.xbutton.y = y;
            event.xbutton.button = Button1;
            event.xbutton.same_screen = True;
            XSendEvent(display_, window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
        }
        XSync(display_, False);
    }

    // What a window manager sends when the user clicks the window's close button.
    void AskToClose(Window window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, window, False, NoEventMask, &event);
        XSync(display_, False);
    }

private:
    Display* display_;
    Time keyTime_ = CurrentTime;
};

// Polls `attempt` until it succeeds or `limit` has passed.
template <typename T>
inline std::optional<T> PollFor(Clock::duration limit, const std::function<std::optional<T>()>& attempt) {
    const Clock::time_point deadline = Clock::now() + limit;
    do {
        if (auto result = attempt()) return result;
        std::this_thread::sleep_for(50ms);
    } while (Clock::now() < deadline);
    return std::nullopt;
}

}  // namespace zavro::window_test
