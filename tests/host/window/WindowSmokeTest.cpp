// Runs the real zavro program on an X server of its own (Xvfb), looks at its window and ends
// it the ways a user does. Every wait is bounded.

// GoogleTest and FFmpeg first: Xlib's macros (None, Bool, Status) would clash with their names.
#include "tests/ChildEnd.h"
#include "tests/TestSupport.h"
#include "tests/VideoFile.h"
#include "tests/XDisplayTesting.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "driver/Program.h"
#include "driver/ShowRun.h"
#include "host/headless/MemoryDataFolder.h"
#include "host/window/WindowHost.h"
#include "video/Dac.h"
#include "video/Display.h"
#include "video/Machine.h"

extern char** environ;

namespace zavro {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kInterruptedExitCode = 130;
// Where the title screen waits for its key, 54 s into the show.
constexpr std::int64_t kTitleScreenRetrace = 3795;

using namespace window_test;

// Where "WARNING!" is red on the 320 x 200 screen at retrace 100, from the show itself.
Box WarningRedOnScreenAtRetrace100() {
    MemoryDataFolder data;
    testing::DataFiles(data).CopyGeneratedFiles();
    HeadlessHost host(data);
    Frame at100;
    host.SetFrameObserver([&at100](std::int64_t retrace, const Frame& frame) {
        if (retrace == 100) at100 = frame;
    });
    host.StopAfterRetrace(100);
    RunProgram(host);
    Box box;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            const std::size_t entry = at100.videoMemory[static_cast<std::size_t>(y * 320 + x)] * 3u;
            if (at100.dac[entry] == 63 && at100.dac[entry + 1] == 0 && at100.dac[entry + 2] == 0) box.Add(x, y);
        }
    }
    return box;
}

// What the system's libraries keep to the end of the process, each with its reason.
std::string LibraryLeaksFile() { return std::string(ZAVRO_TESTS_DIR) + "/host/window/library-leaks.supp"; }

class WindowSmokeTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto xvfb = FindInPath("Xvfb");
        if (!xvfb || !FindInPath("xvfb-run"))
            GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no window test";
        display_.emplace(*xvfb, scratch_.Path() + "/xvfb.log");
        connection_.emplace(display_->Name());
    }

    // The music, once it plays, goes to MusicPath() through SDL's disk driver: there is no
    // sound card to hear it on. `audioDriver` chooses another of SDL's drivers; `environment`
    // changes more of the program's environment, as Child takes it.
    void StartZavro(const std::string& display, const std::vector<std::string>& options = {},
                    const std::string& audioDriver = "disk", const std::vector<std::string>& environment = {}) {
        std::vector<std::string> arguments{testing::BinDirectory() + "/zavro"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        std::vector<std::string> changes{"DISPLAY=" + display,
                                         "WAYLAND_DISPLAY",
                                         "XDG_RUNTIME_DIR",
                                         "LSAN_OPTIONS=print_suppressions=0:suppressions=" + LibraryLeaksFile(),
                                         "SDL_AUDIODRIVER=" + audioDriver,
                                         "SDL_DISKAUDIOFILE=" + MusicPath()};
        changes.insert(changes.end(), environment.begin(), environment.end());
        zavro_.emplace(arguments, changes, OutputPath());
    }

    // The environment that runs the show unpaced up to `retrace`, when there is one.
    static std::vector<std::string> UnpacedUntil(std::optional<std::int64_t> retrace) {
        if (!retrace) return {};
        return {"ZAVRO_TEST_UNPACED_UNTIL=" + std::to_string(*retrace)};
    }

    // Whether the window shows anything but black within a while: the show's first picture
    // handed over.
    bool AwaitPicture(Window window) {
        return PollFor<bool>(30s,
                             [&]() -> std::optional<bool> {
                                 const auto shot = connection_->Photograph(window);
                                 const auto lit = [](const Rgb& pixel) { return pixel.r + pixel.g + pixel.b > 0; };
                                 if (!shot || !std::any_of(shot->pixels.begin(), shot->pixels.end(), lit))
                                     return std::nullopt;
                                 return true;
                             })
            .has_value();
    }

    std::string OutputPath() const { return scratch_.Path() + "/zavro.out"; }
    std::string MusicPath() const { return scratch_.Path() + "/music.raw"; }

    Window AwaitWindow(const std::string& title = "ZAVRO") {
        const auto window = PollFor<Window>(30s, [&] { return connection_->FindWindow(title); });
        if (!window) {
            throw std::runtime_error("no window titled " + title +
                                     " appeared; the program said: " + ReadWholeFile(OutputPath()));
        }
        return *window;
    }

    // Waits until the show's first frame, the warning's red, is in `window`; throws when it
    // does not come.
    void AwaitFirstFrame(Window window) {
        const auto shown = PollFor<bool>(30s, [&]() -> std::optional<bool> {
            const auto shot = connection_->Photograph(window);
            if (!shot || !std::any_of(shot->pixels.begin(), shot->pixels.end(), IsFullRed)) return std::nullopt;
            return true;
        });
        if (!shown) throw std::runtime_error("no frame was shown; the program said: " + ReadWholeFile(OutputPath()));
    }

    // Ends the program by `stop` and expects it gone with `expectedStatus` at once; returns
    // how long it took.
    Clock::duration ExpectStoppedBy(const std::function<void()>& stop, int expectedStatus = kInterruptedExitCode) {
        const Clock::time_point start = Clock::now();
        stop();
        // Generous for a sanitizer build on a busy machine; the program itself takes well
        // under a tenth of a second.
        const auto status = zavro_->WaitForEnd(5s);
        const Clock::duration took = Clock::now() - start;
        EXPECT_TRUE(status.has_value()) << "the program did not end";
        if (!status) return took;
        EXPECT_TRUE(WIFEXITED(*status)) << "status " << *status;
        EXPECT_EQ(WEXITSTATUS(*status), expectedStatus) << ReadWholeFile(OutputPath());
        EXPECT_LT(took, 3s);
        return took;
    }

    testing::ScratchDirectory scratch_;
    std::optional<VirtualDisplay> display_;
    std::optional<DisplayConnection> connection_;
    std::optional<Child> zavro_;
};

TEST_F(WindowSmokeTest, ShowsTheWarningAtFourToThreeLetterboxedAndEndsOnCtrlC) {
    const Box source = WarningRedOnScreenAtRetrace100();
    ASSERT_FALSE(source.Empty());
    StartZavro(display_->Name());
    const Window window = AwaitWindow();
    EXPECT_EQ(connection_->Size(window), std::make_pair(960, 720));

    // A window twice as wide as high: the picture is 800 x 600 in the middle, black bars on
    // both sides.
    connection_->MoveResize(window, 1200, 600);
    constexpr double kLeft = 200;
    constexpr double kScaleX = 800.0 / 320.0;
    constexpr double kScaleY = 600.0 / 200.0;
    std::string last = "no screenshot";
    const auto red = PollFor<Box>(30s, [&]() -> std::optional<Box> {
        const auto shot = connection_->Photograph(window);
        if (!shot) return std::nullopt;
        if (shot->width != 1200 || shot->height != 600) {
            last = "window is " + std::to_string(shot->width) + " x " + std::to_string(shot->height);
            return std::nullopt;
        }
        Box box;
        for (int y = 0; y < shot->height; ++y) {
            for (int x = 0; x < shot->width; ++x) {
                if (IsFullRed(shot->At(x, y))) box.Add(x, y);
            }
        }
        last = box.Empty() ? "no full red yet"
                           : "red at " + std::to_string(box.left) + ".." + std::to_string(box.right) + " x " +
                                 std::to_string(box.top) + ".." + std::to_string(box.bottom);
        // Until the first frame at the new size, the red may still lie where the old size put it.
        const bool placed = std::abs(box.left - (kLeft + source.left * kScaleX)) <= 3;
        return box.Empty() || !placed ? std::nullopt : std::optional<Box>(box);
    });
    ASSERT_TRUE(red.has_value()) << last << "; the program said: " << ReadWholeFile(OutputPath());

    EXPECT_NEAR(red->left, kLeft + source.left * kScaleX, 3);
    EXPECT_NEAR(red->right + 1, kLeft + (source.right + 1) * kScaleX, 3);
    EXPECT_NEAR(red->top, source.top * kScaleY, 3);
    EXPECT_NEAR(red->bottom + 1, (source.bottom + 1) * kScaleY, 3);
    const double aspect = (320.0 * (red->right - red->left + 1) / (source.right - source.left + 1)) /
                          (200.0 * (red->bottom - red->top + 1) / (source.bottom - source.top + 1));
    EXPECT_NEAR(aspect, 4.0 / 3.0, 0.1);

    ExpectStoppedBy([&] { zavro_->Signal(SIGINT); });
}

std::string Milliseconds(Clock::duration duration) {
    return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(duration).count()) + " ms";
}

// A stop comes at whatever moment the user chooses: as the window opens, while the warning
// fades in, a while into it. Closing the window is the normal way out, status 0; a signal
// interrupts, status 130.
TEST_F(WindowSmokeTest, EndsWith0WhenTheWindowIsClosedAnd130WhenTheProgramIsTerminated) {
    struct Case {
        const char* name;
        Clock::duration after;
        std::function<void(Window)> stop;
        int status = kInterruptedExitCode;
    };
    const auto signal = [this](int number) { return [this, number](Window) { zavro_->Signal(number); }; };
    const std::vector<Case> cases = {
        {"close button", 0ms, [this](Window window) { connection_->AskToClose(window); }, 0},
        {"close button", 900ms, [this](Window window) { connection_->AskToClose(window); }, 0},
        {"SIGINT", 0ms, signal(SIGINT)},
        {"SIGTERM", 0ms, signal(SIGTERM)},
        {"SIGHUP", 0ms, signal(SIGHUP)},
        {"SIGINT", 350ms, signal(SIGINT)},
        {"SIGTERM", 800ms, signal(SIGTERM)},
        {"SIGHUP", 1500ms, signal(SIGHUP)},
    };
    for (const Case& stopCase : cases) {
        const std::string name = std::string(stopCase.name) + " " + Milliseconds(stopCase.after) + " after the window";
        SCOPED_TRACE(name);
        StartZavro(display_->Name());
        const Window window = AwaitWindow();
        std::this_thread::sleep_for(stopCase.after);
        const Clock::duration took = ExpectStoppedBy([&] { stopCase.stop(window); }, stopCase.status);
        // The whole way, from the stop to the process gone, sanitizers' exit work included.
        std::cout << name << ": ended in " << Milliseconds(took) << '\n';
    }
}

// The X server goes away under the program: it ends at once, with status 1 and a line that
// says why, and nothing of it runs on into freed memory, even with the music playing.
TEST_F(WindowSmokeTest, LosingTheDisplayEndsWith1AndOneLine) {
    struct Case {
        const char* name;
        // Brings the show to the moment; returns an explanation when it cannot.
        std::function<std::optional<std::string>(Window)> reach;
        // The retrace the show runs unpaced up to, so that the test need not wait for it.
        std::optional<std::int64_t> unpacedUntil = std::nullopt;
    };
    const std::vector<Case> cases = {
        {"warning screen",
         [](Window) -> std::optional<std::string> {
             std::this_thread::sleep_for(1s);
             return std::nullopt;
         }},
        // The title screen comes 3795 retraces (54 s) in and waits there for its key; its
        // picture is the first the window shows.
        {"title screen",
         [this](Window window) -> std::optional<std::string> {
             if (!AwaitPicture(window)) return "no title screen; the program said: " + ReadWholeFile(OutputPath());
             return std::nullopt;
         },
         kTitleScreenRetrace},
        // The key waits for the title screen in the key buffer and chooses the first sound
        // device, whose music then goes to the file.
        {"music playing",
         [this](Window window) -> std::optional<std::string> {
             connection_->TypeKey(window, XK_1);
             const auto playing = PollFor<bool>(120s, [this]() -> std::optional<bool> {
                 struct stat file {};
                 if (stat(MusicPath().c_str(), &file) == 0 && file.st_size >= 16384) return true;
                 return std::nullopt;
             });
             if (!playing) return "the music did not start; the program said: " + ReadWholeFile(OutputPath());
             return std::nullopt;
         },
         kTitleScreenRetrace},
    };
    for (const Case& lossCase : cases) {
        SCOPED_TRACE(lossCase.name);
        if (!display_) {
            display_.emplace(*FindInPath("Xvfb"), scratch_.Path() + "/xvfb.log");
            connection_.emplace(display_->Name());
        }
        StartZavro(display_->Name(), {}, "disk", UnpacedUntil(lossCase.unpacedUntil));
        const Window window = AwaitWindow();
        if (const auto failure = lossCase.reach(window)) {
            ADD_FAILURE() << *failure;
            continue;
        }
        // The test's own connection goes first, or Xlib would end the test runner.
        connection_.reset();
        const Clock::time_point lost = Clock::now();
        display_->Kill();
        display_.reset();
        const auto status = zavro_->WaitForEnd(10s);
        const Clock::duration took = Clock::now() - lost;
        ASSERT_TRUE(status.has_value()) << "the program did not end";
        std::cout << lossCase.name << ": ended " << Milliseconds(took) << " after the display died\n";
        const std::string output = ReadWholeFile(OutputPath());
        EXPECT_TRUE(WIFEXITED(*status)) << "status " << *status << "; the program said: " << output;
        EXPECT_EQ(WEXITSTATUS(*status), 1) << output;
        std::vector<std::string> ownLines;
        std::stringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with("zavro:")) ownLines.push_back(line);
        }
        EXPECT_EQ(ownLines, std::vector<std::string>{"zavro: lost the connection to the display"}) << output;
        EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
        EXPECT_EQ(output.find("runtime error"), std::string::npos) << output;
        EXPECT_LT(took, 5s);
    }
}

// The X server goes away during a recording: the encoder needs no display, so the file is
// completed under its own name before the program ends, and said where it went.
TEST_F(WindowSmokeTest, LosingTheDisplayDuringARecordingCompletesItsFile) {
    const std::filesystem::path home = std::filesystem::path(scratch_.Path()) / "home";
    const std::filesystem::path pictures = home / "Pictures";
    std::filesystem::create_directories(pictures);
    StartZavro(display_->Name(), {}, "disk", {"HOME=" + home.string(), "XDG_CONFIG_HOME"});
    const Window window = AwaitWindow();
    connection_->TypeKey(window, XK_F9);
    ASSERT_TRUE(PollFor<Window>(10s, [&] { return connection_->FindWindow("ZAVRO (recording)"); }).has_value())
        << "the program said: " << ReadWholeFile(OutputPath());
    std::this_thread::sleep_for(1s);
    // The test's own connection goes first, or Xlib would end the test runner.
    connection_.reset();
    display_->Kill();
    display_.reset();
    const auto status = zavro_->WaitForEnd(20s);
    ASSERT_TRUE(status.has_value()) << "the program did not end";
    const std::string output = ReadWholeFile(OutputPath());
    ASSERT_TRUE(WIFEXITED(*status)) << "status " << *status << "; the program said: " << output;
    EXPECT_EQ(WEXITSTATUS(*status), 1) << output;
    EXPECT_NE(output.find("zavro: lost the connection to the display\n"), std::string::npos) << output;

    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(pictures)) files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u) << output;
    const std::filesystem::path& video = files.front();
    EXPECT_EQ(video.extension(), ".mp4") << video;
    const std::string saved = "zavro: recording saved to " + video.string() + " (";
    const std::size_t at = output.find(saved);
    ASSERT_NE(at, std::string::npos) << output;
    // However far the encoder got on a busy machine, the line says how long the file is, in
    // tenths of a second.
    const double seconds = std::stod(output.substr(at + saved.size()));
    const testing::VideoFacts facts = testing::ReadVideoFacts(video.string());
    EXPECT_EQ(facts.video.codec, "h264");
    EXPECT_NEAR(facts.video.end, seconds, 0.05 + 1.0 / 70) << output;
    EXPECT_TRUE(facts.hasSound);
}

// Without a window manager the whole 1600 x 1200 screen is the desktop: the default window is
// three times 320 x 240. (Full screen is the window manager's to grant, so it is not tried
// here.)
TEST_F(WindowSmokeTest, TheWindowHasTheSizeAskedForAndTheIcon) {
    struct Case {
        std::vector<std::string> options;
        std::pair<int, int> size;
    };
    const std::vector<Case> cases = {
        {{}, {960, 720}},
        {{"--window=400x300"}, {400, 300}},
    };
    for (const Case& sizeCase : cases) {
        SCOPED_TRACE(sizeCase.options.empty() ? "default" : sizeCase.options.front());
        StartZavro(display_->Name(), sizeCase.options);
        const Window window = AwaitWindow();
        const auto sized = PollFor<bool>(10s, [&]() -> std::optional<bool> {
            if (connection_->Size(window) != sizeCase.size) return std::nullopt;
            return true;
        });
        EXPECT_TRUE(sized.has_value()) << connection_->Size(window).first << " x " << connection_->Size(window).second;
        EXPECT_EQ(connection_->IconSide(window), 64);
        ExpectStoppedBy([&] { connection_->AskToClose(window); }, 0);
    }
}

// The window's own keys act at once and say so in the title.
TEST_F(WindowSmokeTest, PauseAndMuteKeysShowInTheTitle) {
    StartZavro(display_->Name(), {"--mute"});
    Window window = AwaitWindow("ZAVRO (muted)");
    const std::vector<std::pair<KeySym, std::string>> steps = {
        {XK_p, "ZAVRO (paused, muted)"},
        {XK_m, "ZAVRO (paused)"},
        {XK_Pause, "ZAVRO"},
        {XK_m, "ZAVRO (muted)"},
    };
    for (const auto& [key, title] : steps) {
        SCOPED_TRACE(title);
        connection_->TypeKey(window, key);
        const auto retitled = PollFor<Window>(10s, [&] { return connection_->FindWindow(title); });
        ASSERT_TRUE(retitled.has_value()) << "the program said: " << ReadWholeFile(OutputPath());
        window = *retitled;
    }
    ExpectStoppedBy([&] { connection_->AskToClose(window); }, 0);
}

// F9 records what plays into the pictures folder: once stopped by the key, once cut short by
// closing the window. Both files are complete under their own names, with nothing left
// beside them, and each is said where it goes and when it is saved.
TEST_F(WindowSmokeTest, TheRecordKeyRecordsWhatPlaysIntoThePicturesFolder) {
    const std::filesystem::path home = std::filesystem::path(scratch_.Path()) / "home";
    const std::filesystem::path pictures = home / "Pictures";
    std::filesystem::create_directories(pictures);
    StartZavro(display_->Name(), {}, "disk", {"HOME=" + home.string(), "XDG_CONFIG_HOME"});
    Window window = AwaitWindow();
    const auto pressFor = [&](const std::string& title) {
        connection_->TypeKey(window, XK_F9);
        const auto retitled = PollFor<Window>(10s, [&] { return connection_->FindWindow(title); });
        if (!retitled)
            throw std::runtime_error("no title " + title + "; the program said: " + ReadWholeFile(OutputPath()));
        window = *retitled;
    };
    pressFor("ZAVRO (recording)");
    std::this_thread::sleep_for(1s);
    pressFor("ZAVRO");
    pressFor("ZAVRO (recording)");
    std::this_thread::sleep_for(500ms);
    connection_->AskToClose(window);
    const auto status = zavro_->WaitForEnd(20s);
    ASSERT_TRUE(status.has_value()) << "the program did not end";
    ASSERT_TRUE(WIFEXITED(*status)) << "status " << *status;
    EXPECT_EQ(WEXITSTATUS(*status), 0);

    const std::string output = ReadWholeFile(OutputPath());
    std::vector<std::filesystem::path> videos;
    for (const auto& entry : std::filesystem::directory_iterator(pictures)) videos.push_back(entry.path());
    std::sort(videos.begin(), videos.end());
    ASSERT_EQ(videos.size(), 2u) << output;
    for (const std::filesystem::path& video : videos) {
        SCOPED_TRACE(video.filename().string());
        EXPECT_TRUE(video.filename().string().starts_with("zavro-") && video.extension() == ".mp4");
        EXPECT_NE(output.find("zavro: recording to " + video.string() + "\n"), std::string::npos) << output;
        EXPECT_NE(output.find("zavro: recording saved to " + video.string() + " ("), std::string::npos) << output;
        const testing::VideoFacts facts = testing::ReadVideoFacts(video.string());
        EXPECT_EQ(facts.video.codec, "h264");
        EXPECT_EQ(av_cmp_q(facts.video.frameRate, AVRational{70, 1}), 0);
        // A third of a second at least, whatever the machine's load did to the key's timing.
        EXPECT_GT(facts.video.packets, 23);
        ASSERT_TRUE(facts.hasSound);
        const double audioFrame = facts.sound.frameSize / static_cast<double>(facts.sound.sampleRate);
        EXPECT_NEAR(facts.sound.end, facts.video.end, audioFrame);
    }
}

// The width and height a PNG file's header gives; nothing for a file that is not PNG.
std::optional<std::pair<int, int>> PngSize(const std::filesystem::path& path) {
    const std::string bytes = ReadWholeFile(path.string());
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return std::nullopt;
    const auto number = [&](std::size_t at) {
        int value = 0;
        for (std::size_t i = at; i < at + 4; ++i) value = value * 256 + static_cast<unsigned char>(bytes[i]);
        return value;
    };
    return std::pair{number(16), number(20)};
}

// F12 saves the picture as the window shows it, at the size of its 4:3 picture area, into the
// pictures folder, and says where.
TEST_F(WindowSmokeTest, TheScreenshotKeySavesThePictureAreaIntoThePicturesFolder) {
    struct Case {
        std::string window;
        std::pair<int, int> picture;
    };
    const std::vector<Case> cases = {
        {"1001x600", {800, 600}},
        // A pixel wider than 4:3: the picture takes the whole width, as the window shows it.
        {"801x600", {801, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        const std::filesystem::path home = std::filesystem::path(scratch_.Path()) / ("home-" + c.window);
        const std::filesystem::path pictures = home / "Pictures";
        std::filesystem::create_directories(pictures);
        StartZavro(display_->Name(), {"--window=" + c.window}, "disk", {"HOME=" + home.string(), "XDG_CONFIG_HOME"});
        const Window window = AwaitWindow();
        AwaitFirstFrame(window);
        connection_->TypeKey(window, XK_F12);
        const auto saved = PollFor<std::filesystem::path>(10s, [&]() -> std::optional<std::filesystem::path> {
            const std::string output = ReadWholeFile(OutputPath());
            const std::string said = "zavro: screenshot saved to ";
            const std::size_t at = output.find(said);
            if (at == std::string::npos || output.find('\n', at) == std::string::npos) return std::nullopt;
            return output.substr(at + said.size(), output.find('\n', at) - at - said.size());
        });
        ASSERT_TRUE(saved.has_value()) << "the program said: " << ReadWholeFile(OutputPath());
        EXPECT_EQ(saved->parent_path(), pictures);
        EXPECT_TRUE(saved->filename().string().starts_with("zavro-") && saved->extension() == ".png") << *saved;
        EXPECT_EQ(PngSize(*saved), c.picture);
        ExpectStoppedBy([&] { connection_->AskToClose(window); }, 0);
    }
}

// A pictures folder nobody may write in, root included: the screenshot key says why in one
// line, and the show goes on.
TEST_F(WindowSmokeTest, AScreenshotThatCannotBeWrittenIsSaidInOneLine) {
    const std::filesystem::path home = std::filesystem::path(scratch_.Path()) / "home";
    std::filesystem::create_directories(home / ".config");
    std::ofstream(home / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"/proc\"\n";
    StartZavro(display_->Name(), {}, "disk", {"HOME=" + home.string(), "XDG_CONFIG_HOME"});
    const Window window = AwaitWindow();
    AwaitFirstFrame(window);
    connection_->TypeKey(window, XK_F12);
    const auto said = PollFor<std::string>(30s, [&]() -> std::optional<std::string> {
        const std::string output = ReadWholeFile(OutputPath());
        const std::size_t at = output.find("cannot write /proc/zavro-");
        if (at == std::string::npos || output.find('\n', at) == std::string::npos) return std::nullopt;
        return output;
    });
    ASSERT_TRUE(said.has_value()) << "the program said: " << ReadWholeFile(OutputPath());
    std::vector<std::string> ownLines;
    std::stringstream lines(*said);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("zavro:")) ownLines.push_back(line);
    }
    ASSERT_EQ(ownLines.size(), 1u) << *said;
    EXPECT_TRUE(ownLines[0].starts_with("zavro: cannot write /proc/zavro-")) << ownLines[0];
    ExpectStoppedBy([&] { connection_->AskToClose(window); }, 0);
}

// A screenshot of a large window takes seconds to scale and encode: the window answers
// meanwhile, so a pause pressed right after it shows in the title before the screenshot is
// said saved.
TEST_F(WindowSmokeTest, TheWindowAnswersWhileALargeScreenshotIsSaved) {
    const std::filesystem::path home = std::filesystem::path(scratch_.Path()) / "home";
    const std::filesystem::path pictures = home / "Pictures";
    std::filesystem::create_directories(pictures);
    StartZavro(display_->Name(), {"--window=8192x6144"}, "disk", {"HOME=" + home.string(), "XDG_CONFIG_HOME"});
    const Window window = AwaitWindow();
    // The show's first frames are on screen: the warning's first lines, seen in the part of the
    // window the screen holds.
    const auto shown = PollFor<bool>(60s, [&]() -> std::optional<bool> {
        if (connection_->Size(window) != std::pair{8192, 6144}) return std::nullopt;
        const auto shot = connection_->Photograph(window, std::pair{1600, 1200});
        const auto lit = [](const Rgb& pixel) { return pixel.r + pixel.g + pixel.b > 0; };
        if (!shot || !std::any_of(shot->pixels.begin(), shot->pixels.end(), lit)) return std::nullopt;
        return true;
    });
    ASSERT_TRUE(shown.has_value()) << "the program said: " << ReadWholeFile(OutputPath());
    connection_->TypeKey(window, XK_F12);
    connection_->TypeKey(window, XK_p);
    const auto paused = PollFor<Window>(120s, [&] { return connection_->FindWindow("ZAVRO (paused)"); });
    const std::string output = ReadWholeFile(OutputPath());
    ASSERT_TRUE(paused.has_value()) << "the program said: " << output;
    EXPECT_EQ(output.find("screenshot"), std::string::npos) << output;
}

// A machine without a sound card: the sound device chosen ahead on the command line gives way
// to silence with one line saying so, and the show plays on past the title screen, which
// comes 54 s in, reached unpaced.
// The rate of the sound device the show opens after title-screen key `key`, from the show itself.
int SoundRateAfterKey(const std::string& key) {
    MemoryDataFolder data;
    testing::DataFiles(data).CopyGeneratedFiles();
    HeadlessHost host(data, {{key, std::nullopt}});
    int rate = 0;
    host.AudioSink().SetListener(
        [&rate](const AudioFormat& format, std::int64_t, std::span<const std::int16_t>) { rate = format.rate; });
    host.StopAfterRetrace(kTitleScreenRetrace + 10);
    RunProgram(host);
    return rate;
}

// The window's rows, top to bottom, through the middle of each line of the title's menu: where
// the keys' yellow is, in the lower half of the picture (the name's chrome above has yellows
// too).
std::vector<int> MenuLineRows(const Screenshot& shot) {
    const auto isKeyYellow = [](const Rgb& pixel) { return pixel.r == 255 && pixel.g == 227 && pixel.b == 40; };
    const auto lit = [](const Rgb& pixel) { return pixel.r + pixel.g + pixel.b > 0; };
    Box picture;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            if (lit(shot.At(x, y))) picture.Add(x, y);
        }
    }
    std::vector<int> rows;
    int runStart = -1;
    for (int y = picture.top + (picture.bottom - picture.top) / 2; y <= picture.bottom + 1; ++y) {
        bool yellow = false;
        for (int x = picture.left; y <= picture.bottom && x <= picture.right && !yellow; ++x) {
            yellow = isKeyYellow(shot.At(x, y));
        }
        if (yellow && runStart < 0) runStart = y;
        if (!yellow && runStart >= 0) {
            rows.push_back((runStart + y - 1) / 2);
            runStart = -1;
        }
    }
    return rows;
}

// The pixels of the pointer the X server shows now: a blank picture when the program hid it.
class PointerPicture {
public:
    explicit PointerPicture(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
        if (display_ == nullptr) throw std::runtime_error("cannot connect to " + display);
    }
    ~PointerPicture() { XCloseDisplay(display_); }
    PointerPicture(const PointerPicture&) = delete;
    PointerPicture& operator=(const PointerPicture&) = delete;

    std::vector<unsigned long> Now() {
        XFixesCursorImage* image = XFixesGetCursorImage(display_);
        if (image == nullptr) return {};
        std::vector<unsigned long> pixels(image->pixels, image->pixels + image->width * image->height);
        XFree(image);
        if (std::all_of(pixels.begin(), pixels.end(), [](unsigned long pixel) { return (pixel >> 24) == 0; }))
            return {};
        return pixels;
    }

private:
    Display* display_;
};

// While the title waits, the pointer over a line of its menu is another than elsewhere, and it
// stays in sight after resting there longer than a resting pointer stays; once the key is
// taken, it is the same there as elsewhere.
TEST_F(WindowSmokeTest, ThePointerIsAHandOverTheTitleMenuWhileItWaits) {
    StartZavro(display_->Name(), {}, "disk", UnpacedUntil(kTitleScreenRetrace));
    const Window window = AwaitWindow();
    std::vector<int> lines;
    const auto found = PollFor<bool>(30s, [&]() -> std::optional<bool> {
        const auto shot = connection_->Photograph(window);
        if (!shot) return std::nullopt;
        lines = MenuLineRows(*shot);
        if (lines.size() != 7) return std::nullopt;
        return true;
    });
    ASSERT_TRUE(found.has_value()) << "no title menu; the program said: " << ReadWholeFile(OutputPath());
    PointerPicture pointer(display_->Name());
    const int middle = connection_->Size(window).first / 2;
    const int heading = lines[0] - (lines[1] - lines[0]) * 4 / 3;
    connection_->MovePointer(window, middle, heading);
    const auto arrow = PollFor<std::vector<unsigned long>>(5s, [&]() -> std::optional<std::vector<unsigned long>> {
        std::vector<unsigned long> now = pointer.Now();
        if (now.empty()) return std::nullopt;
        return now;
    });
    ASSERT_TRUE(arrow.has_value()) << "no pointer in sight over the title";
    connection_->MovePointer(window, middle, lines[1]);
    const auto hand = PollFor<bool>(5s, [&]() -> std::optional<bool> {
        const std::vector<unsigned long> now = pointer.Now();
        if (now.empty() || now == *arrow) return std::nullopt;
        return true;
    });
    ASSERT_TRUE(hand.has_value()) << "the pointer over a menu line is the same as elsewhere";
    const std::vector<unsigned long> handPixels = pointer.Now();
    // Longer than a pointer at rest stays.
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(pointer.Now(), handPixels) << "the pointer did not stay over the menu";
    connection_->Click(window, middle, lines[1]);
    const auto back = PollFor<bool>(30s, [&]() -> std::optional<bool> {
        if (pointer.Now() == handPixels) return std::nullopt;
        return true;
    });
    EXPECT_TRUE(back.has_value()) << "the pointer stayed a hand after the key was taken";
    ExpectStoppedBy([&] { connection_->AskToClose(window); }, 0);
}

// In the plain show a click on a line of the title's menu takes that line's key, and a click
// elsewhere on the title takes none: clicked first, it would otherwise be the key taken.
TEST_F(WindowSmokeTest, AClickOnALineOfTheTitleMenuTakesItsKey) {
    struct Case {
        std::size_t line;
        std::optional<int> rate;  // none: silence, no device opened
    };
    const Case cases[] = {{6, std::nullopt}, {4, SoundRateAfterKey("5")}};
    for (const Case& c : cases) {
        SCOPED_TRACE("menu line " + std::to_string(c.line));
        StartZavro(display_->Name(), {"--verbose"}, "disk", UnpacedUntil(kTitleScreenRetrace));
        const Window window = AwaitWindow();
        const auto titleLines = [&]() -> std::optional<std::vector<int>> {
            const auto shot = connection_->Photograph(window);
            if (!shot) return std::nullopt;
            std::vector<int> rows = MenuLineRows(*shot);
            if (rows.size() != 7) return std::nullopt;
            return rows;
        };
        const auto lines = PollFor<std::vector<int>>(30s, titleLines);
        ASSERT_TRUE(lines.has_value()) << "no title menu; the program said: " << ReadWholeFile(OutputPath());
        const int middle = connection_->Size(window).first / 2;
        // The menu's heading, a line and a third above the first line.
        const int heading = (*lines)[0] - ((*lines)[1] - (*lines)[0]) * 4 / 3;
        connection_->Click(window, middle, heading);
        connection_->Click(window, middle, (*lines)[c.line]);
        const auto left = PollFor<bool>(30s, [&]() -> std::optional<bool> {
            if (titleLines()) return std::nullopt;
            return true;
        });
        ASSERT_TRUE(left.has_value()) << "the title took no key; the program said: " << ReadWholeFile(OutputPath());
        if (c.rate) {
            const std::string opened = "sound: " + std::to_string(*c.rate) + " Hz";
            const auto said = PollFor<bool>(30s, [&]() -> std::optional<bool> {
                if (ReadWholeFile(OutputPath()).find(opened) == std::string::npos) return std::nullopt;
                return true;
            });
            EXPECT_TRUE(said.has_value()) << ReadWholeFile(OutputPath());
        }
        ExpectStoppedBy([&] { connection_->AskToClose(window); }, 0);
        if (!c.rate) {
            EXPECT_EQ(ReadWholeFile(OutputPath()).find("sound:"), std::string::npos);
        }
    }
}

TEST_F(WindowSmokeTest, WithoutASoundCardTheShowPlaysOnSilently) {
    StartZavro(display_->Name(), {"--sound", "1"}, "nonexistent", UnpacedUntil(kTitleScreenRetrace));
    const Window window = AwaitWindow();
    const auto said = PollFor<std::string>(120s, [this]() -> std::optional<std::string> {
        const std::string output = ReadWholeFile(OutputPath());
        if (output.find("playing without sound") == std::string::npos) return std::nullopt;
        return output;
    });
    ASSERT_TRUE(said.has_value()) << "no word of the silence; the program said: " << ReadWholeFile(OutputPath());
    // Past the title screen and the music's start, the show goes on.
    std::this_thread::sleep_for(2s);
    ASSERT_FALSE(zavro_->WaitForEnd(0s).has_value()) << "the program ended: " << ReadWholeFile(OutputPath());
    ExpectStoppedBy([&] { connection_->AskToClose(window); }, 0);
    const std::string output = ReadWholeFile(OutputPath());
    std::vector<std::string> ownLines;
    std::stringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("zavro:")) ownLines.push_back(line);
    }
    ASSERT_EQ(ownLines.size(), 1u) << output;
    EXPECT_TRUE(ownLines[0].starts_with("zavro: no audio output available")) << output;
    EXPECT_TRUE(ownLines[0].ends_with("; playing without sound")) << output;
}

TEST_F(WindowSmokeTest, WithoutADisplaySaysSoInOneLineAndEndsWith1) {
    // A display number that nobody serves.
    int number = std::stoi(display_->Name().substr(1)) + 500;
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))) ++number;
    StartZavro(":" + std::to_string(number));
    const auto status = zavro_->WaitForEnd(30s);
    ASSERT_TRUE(status.has_value()) << "the program did not end";
    ASSERT_TRUE(WIFEXITED(*status)) << "status " << *status;
    EXPECT_EQ(WEXITSTATUS(*status), 1);
    const std::string output = ReadWholeFile(OutputPath());
    EXPECT_TRUE(output.starts_with("zavro: cannot open a window: no display found")) << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
}

// The tests' hook refuses a value it cannot take before any window opens.
TEST_F(WindowSmokeTest, AWrongUnpacedStartIsRefusedWith2AndOneLine) {
    StartZavro(display_->Name(), {}, "disk", {"ZAVRO_TEST_UNPACED_UNTIL=soon"});
    const auto status = zavro_->WaitForEnd(30s);
    ASSERT_TRUE(status.has_value()) << "the program did not end";
    ASSERT_TRUE(WIFEXITED(*status)) << "status " << *status;
    EXPECT_EQ(WEXITSTATUS(*status), 2);
    EXPECT_EQ(ReadWholeFile(OutputPath()),
              "zavro: ZAVRO_TEST_UNPACED_UNTIL must be a retrace, a whole number from 0, not 'soon'\n");
}

// The stripes picture: rows alternate red and blue in the left half, columns alternate green
// and white in the right half.
constexpr int kStripesSplit = 160;
const Rgb kStripeColours[] = {{255, 0, 0}, {0, 0, 255}, {0, 255, 0}, {255, 255, 255}};

int StripesShow(Host& host) {
    const ShowRun run(host);
    SelectGraphicsScreen();
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            TheMachine().VideoMemory[static_cast<std::size_t>(y * 320 + x)] =
                static_cast<std::uint8_t>(x < kStripesSplit ? 1 + (y & 1) : 3 + (x & 1));
        }
    }
    NoteVideoMemoryChange();
    SetDacWriteIndex(1);
    for (const Rgb& colour : kStripeColours) {
        for (const int component : {colour.r, colour.g, colour.b}) WriteDacComponent(component / 4);
    }
    for (;;) host.WaitRetrace();
}

// A window host in a child process of its own, showing the stripes on `display`.
class StripesInChild {
public:
    StripesInChild(const std::string& display, Scaling scaling, const std::string& outputPath) {
        pid_ = fork();
        if (pid_ < 0) throw std::runtime_error("cannot start a child process");
        if (pid_ != 0) return;
        const int output = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(output, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
        setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        try {
            MemoryDataFolder data;
            WindowOptions options;
            options.scaling = scaling;
            WindowHost host(data, options);
            std::_Exit(host.Run(StripesShow));
        } catch (const std::exception& error) {
            std::cerr << "the host failed: " << error.what() << std::endl;
            std::_Exit(99);
        }
    }
    StripesInChild(const StripesInChild&) = delete;
    StripesInChild& operator=(const StripesInChild&) = delete;
    ~StripesInChild() {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }

private:
    pid_t pid_ = -1;
};

// Where one source pixel's own colour lies along a line of the screenshot.
struct Stripe {
    int colour = -1;
    int start = 0;
    int length = 0;
};

// The runs of pure stripe colours `first` and `first + 1` along a line; anything else between
// them is a mixed pixel, counted in `mixedBetween` (one count per gap between two runs).
struct Runs {
    std::vector<Stripe> runs;
    std::vector<int> mixedBetween;
};

Runs RunsAlong(const std::vector<Rgb>& line, int first) {
    Runs found;
    int mixed = 0;
    for (int i = 0; i < static_cast<int>(line.size()); ++i) {
        int colour = -1;
        for (const int candidate : {first, first + 1}) {
            const Rgb& pure = kStripeColours[candidate];
            const Rgb& pixel = line[static_cast<std::size_t>(i)];
            if (pixel.r == pure.r && pixel.g == pure.g && pixel.b == pure.b) colour = candidate;
        }
        if (colour < 0) {
            ++mixed;
        } else if (!found.runs.empty() && found.runs.back().colour == colour && mixed == 0) {
            ++found.runs.back().length;
        } else {
            if (!found.runs.empty()) found.mixedBetween.push_back(mixed);
            found.runs.push_back({colour, i, 1});
            mixed = 0;
        }
    }
    return found;
}

// Each of `count` source pixels shows, alternating from `first`, spread evenly over
// [`start`, `end`): each with the same share of the window, at most `mostMixed` mixed pixels
// between neighbours, none dropped or doubled. Returns what is wrong, or nothing.
std::optional<std::string> EvenStripes(const Runs& found, int first, int count, int start, int end, int mostMixed) {
    if (static_cast<int>(found.runs.size()) != count) {
        return std::to_string(found.runs.size()) + " stripes instead of " + std::to_string(count);
    }
    for (int i = 0; i < count; ++i) {
        if (found.runs[static_cast<std::size_t>(i)].colour != first + i % 2)
            return "stripe " + std::to_string(i) + " doubled";
    }
    // Each source pixel's share of the window: its pure pixels fit in it, and with the mixed
    // pixels on either side they cover it.
    const double share = static_cast<double>(end - start) / count;
    for (int i = 0; i < count; ++i) {
        const int pure = found.runs[static_cast<std::size_t>(i)].length;
        // The ends of [`start`, `end`) need not be pixel edges: a mixed pixel can lie across them.
        const int mixedBefore =
            i > 0 ? found.mixedBetween[static_cast<std::size_t>(i - 1)] : std::max(0, found.runs.front().start - start);
        const int mixedAfter = i + 1 < count ? found.mixedBetween[static_cast<std::size_t>(i)]
                                             : std::max(0, end - found.runs.back().start - found.runs.back().length);
        if (pure > share + 1e-9 || pure + mixedBefore + mixedAfter < share - 1e-9) {
            return "stripe " + std::to_string(i) + " is " + std::to_string(pure) + " pixels with " +
                   std::to_string(mixedBefore + mixedAfter) + " mixed beside it, for a share of " +
                   std::to_string(share);
        }
    }
    const int mostBetween = *std::max_element(found.mixedBetween.begin(), found.mixedBetween.end());
    if (mostBetween > mostMixed) return std::to_string(mostBetween) + " mixed pixels between two stripes";
    if (found.runs.front().start > start + mostMixed ||
        found.runs.back().start + found.runs.back().length < end - mostMixed) {
        return "stripes over " + std::to_string(found.runs.front().start) + ".." +
               std::to_string(found.runs.back().start + found.runs.back().length) + " instead of " +
               std::to_string(start) + ".." + std::to_string(end);
    }
    return std::nullopt;
}

// Every one of the 200 rows and 320 columns is there once and as large as its neighbours,
// read from a screenshot of the real window.
TEST_F(WindowSmokeTest, SharpAndIntegerScalingGiveEveryPixelTheSameSize) {
    // Mixed pixels between two neighbours: none along a whole multiple, else the one window
    // pixel an edge falls in, if any.
    struct Case {
        Scaling scaling;
        int windowWidth, windowHeight;
        PictureRect area;
        int mostMixedRows, mostMixedColumns;
    };
    const Case cases[] = {
        {Scaling::Sharp, 960, 720, {0, 0, 960, 720}, 1, 0},
        {Scaling::Sharp, 1000, 750, {0, 0, 1000, 750}, 1, 1},
        {Scaling::Sharp, 1200, 600, {200, 0, 800, 600}, 0, 1},
        {Scaling::Integer, 960, 720, {0, 60, 960, 600}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.windowWidth) + "x" + std::to_string(c.windowHeight) + " scaling " +
                     std::to_string(static_cast<int>(c.scaling)));
        const StripesInChild child(display_->Name(), c.scaling, OutputPath());
        const Window window = AwaitWindow();
        connection_->MoveResize(window, c.windowWidth, c.windowHeight);
        std::string last = "no screenshot";
        const auto even = PollFor<bool>(30s, [&]() -> std::optional<bool> {
            const auto shot = connection_->Photograph(window);
            if (!shot || shot->width != c.windowWidth || shot->height != c.windowHeight) return std::nullopt;
            std::vector<Rgb> column;
            for (int y = 0; y < shot->height; ++y) column.push_back(shot->At(c.area.x + c.area.width / 4, y));
            const Runs rows = RunsAlong(column, 0);
            if (const auto wrong = EvenStripes(rows, 0, 200, c.area.y, c.area.y + c.area.height, c.mostMixedRows)) {
                last = "rows: " + *wrong;
                return std::nullopt;
            }
            const Stripe& middle = rows.runs[100];
            const std::vector<Rgb> row(shot->pixels.begin() + (middle.start + middle.length / 2) * shot->width,
                                       shot->pixels.begin() + (middle.start + middle.length / 2 + 1) * shot->width);
            const int split = c.area.x + c.area.width / 2;
            if (const auto wrong =
                    EvenStripes(RunsAlong(row, 2), 2, 160, split, c.area.x + c.area.width, c.mostMixedColumns)) {
                last = "columns: " + *wrong;
                return std::nullopt;
            }
            return true;
        });
        EXPECT_TRUE(even.has_value()) << last << "; the program said: " << ReadWholeFile(OutputPath());
    }
}

}  // namespace
}  // namespace zavro
