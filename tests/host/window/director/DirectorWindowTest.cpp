// The director's cut in the real program on an X server of its own: held at any retrace it
// shows that retrace's frame, its keys move it as they say, it plays in slow motion, and it
// saves a scene's GIF as the recorder writes it. Every wait is bounded.

#include "tests/TestSupport.h"
#include "tests/XDisplayTesting.h"

#include <X11/keysym.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "driver/Program.h"
#include "host/director/SceneList.h"
#include "host/director/ShowTime.h"
#include "host/headless/HeadlessHost.h"
#include "host/headless/MemoryDataFolder.h"
#include "host/inspector/DacHistory.h"
#include "host/inspector/IndexColors.h"
#include "host/inspector/PalettePanel.h"
#include "host/inspector/PanelLayout.h"
#include "host/inspector/PointerProbe.h"
#include "host/present/PictureFit.h"
#include "host/present/PicturePainter.h"
#include "host/window/director/PaletteWindow.h"
#include "tests/VideoFile.h"

namespace zavro {
namespace {

using namespace window_test;

constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 480;
constexpr std::int64_t kStart = 9000;

void RunShow(Host& host) { RunProgram(host); }

std::vector<ScriptedKey> TitleKey() { return {{"1", std::nullopt}}; }

// The frame at `retrace` of a headless run with the title key 1; with `history`, the DACs of
// the retraces before it too, as many as it holds, pushed in order.
Frame HeadlessFrameAt(std::int64_t retrace, DacHistory* history = nullptr) {
    MemoryDataFolder data;
    testing::DataFiles(data).CopyGeneratedFiles();
    HeadlessHost host(data, TitleKey());
    Frame found;
    host.SetFrameObserver([&](std::int64_t at, const Frame& frame) {
        if (history != nullptr) history->Push(frame.dac);
        if (at == retrace) found = frame;
    });
    const auto looksBack = history != nullptr ? static_cast<std::int64_t>(history->Capacity()) - 1 : 0;
    host.BeginAt(retrace - looksBack, VirtualAudioSink::Unheard::Skipped);
    host.StopAfterRetrace(retrace);
    RunProgram(host);
    // The show's last retrace, where it ends without a wait, as the recorder has it.
    host.FinishRun();
    return found;
}

std::vector<SceneSpan> Scenes() {
    MemoryDataFolder data;
    testing::DataFiles(data).CopyGeneratedFiles();
    return ListScenes(RunShow, data, TitleKey());
}

// The title the director's cut has at `retrace`, paused or playing, at 1 / `slowdown` speed.
std::string TitleAt(const std::vector<SceneSpan>& scenes, std::int64_t retrace, bool paused, int slowdown = 1) {
    const SceneSpan* scene = SceneAt(scenes, retrace);
    return "ZAVRO: " + (scene != nullptr ? scene->title + ", " : std::string()) + ShowTimeText(retrace) + " (retrace " +
           std::to_string(retrace) + ")" + (slowdown != 1 ? ", 1/" + std::to_string(slowdown) + " speed" : "") +
           (paused ? ", paused" : "");
}

// The retrace a playing director's cut says in `title`.
std::optional<std::int64_t> PlayingRetraceIn(const std::string& title) {
    const std::string retraceSaid = " (retrace ";
    const std::size_t at = title.find(retraceSaid);
    if (title.ends_with("paused") || at == std::string::npos) return std::nullopt;
    return std::stoll(title.substr(at + retraceSaid.size()));
}

// The window's pixels where the picture of `frame` goes, painted as the window paints it, in
// `colors` or the DAC's.
std::vector<std::uint32_t> PaintedAsTheWindowDoes(const Frame& frame, PictureRect& area,
                                                  const ColorTable* colors = nullptr) {
    area = FitPicture(320, 200, kWindowWidth, kWindowHeight, Scaling::Sharp).area;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(area.width * area.height));
    PicturePainter painter;
    painter.UseColors(colors);
    painter.Paint(frame, true, area.width, area.height, pixels.data(), area.width);
    return pixels;
}

// The photograph's pixels in `area`, as 0x00RRGGBB.
std::vector<std::uint32_t> PictureOf(const Screenshot& shot, const PictureRect& area) {
    std::vector<std::uint32_t> pixels;
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            const Rgb& pixel = shot.At(x, y);
            pixels.push_back(static_cast<std::uint32_t>(pixel.r << 16 | pixel.g << 8 | pixel.b));
        }
    }
    return pixels;
}

// The pixels of `image` as 0x00RRGGBB, as PictureOf reads a photograph.
std::vector<std::uint32_t> PixelsOf(const RgbImage& image) {
    std::vector<std::uint32_t> pixels;
    for (std::size_t at = 0; at + 2 < image.pixels.size(); at += 3) {
        pixels.push_back(
            static_cast<std::uint32_t>(image.pixels[at] << 16 | image.pixels[at + 1] << 8 | image.pixels[at + 2]));
    }
    return pixels;
}

// Where the photograph differs from `image`: how many pixels and the box round them; empty
// where it does not.
std::string DifferenceBetween(const Screenshot& shot, const RgbImage& image) {
    if (shot.width != image.width || shot.height != image.height) return "a picture of another size";
    const std::vector<std::uint32_t> seen = PictureOf(shot, {0, 0, shot.width, shot.height});
    const std::vector<std::uint32_t> wanted = PixelsOf(image);
    Box box;
    long differing = 0;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const auto at = static_cast<std::size_t>(y * shot.width + x);
            if (seen[at] == wanted[at]) continue;
            ++differing;
            box.Add(x, y);
        }
    }
    if (differing == 0) return {};
    return std::to_string(differing) + " pixels differ, from (" + std::to_string(box.left) + ", " +
           std::to_string(box.top) + ") to (" + std::to_string(box.right) + ", " + std::to_string(box.bottom) + ")";
}

class DirectorWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto xvfb = FindInPath("Xvfb");
        if (!xvfb) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no window test";
        display_.emplace(*xvfb, scratch_.Path() + "/xvfb.log");
        connection_.emplace(display_->Name());
        std::filesystem::create_directories(Home() / "Pictures");
        if (!picturesFolder_.empty()) {
            std::filesystem::create_directories(Home() / ".config");
            std::ofstream(Home() / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"" << picturesFolder_ << "\"\n";
        }
        const std::vector<std::string> arguments{
            testing::BinDirectory() + "/zavro", "--director", "--sound=1", "--at=" + std::to_string(start_),
            "--window=" + std::to_string(kWindowWidth) + "x" + std::to_string(kWindowHeight)};
        zavro_.emplace(
            arguments,
            std::vector<std::string>{"DISPLAY=" + display_->Name(), "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR",
                                     "HOME=" + Home().string(), "XDG_CONFIG_HOME",
                                     "LSAN_OPTIONS=print_suppressions=0:suppressions=" + std::string(ZAVRO_TESTS_DIR) +
                                         "/host/window/library-leaks.supp",
                                     "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + scratch_.Path() + "/music.raw"},
            OutputPath());
    }

    void TearDown() override {
        if (!zavro_) return;
        if (window_) connection_->AskToClose(*window_);
        const auto status = zavro_->WaitForEnd(5s);
        ASSERT_TRUE(status.has_value()) << "the program did not end";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status << ": " << Said();
    }

    std::string OutputPath() const { return scratch_.Path() + "/zavro.out"; }
    // The program's home, whose pictures folder is Pictures unless picturesFolder_ names another.
    std::filesystem::path Home() const { return std::filesystem::path(scratch_.Path()) / "home"; }
    std::string Said() const { return ReadWholeFile(OutputPath()); }

    // The window once its title is `title`.
    Window AwaitTitle(const std::string& title) {
        const auto window = PollFor<Window>(20s, [&] { return connection_->FindWindow(title); });
        if (!window) {
            const std::string had = window_ ? connection_->Title(*window_).value_or("none") : "none";
            throw std::runtime_error("no window titled '" + title + "' but '" + had + "'; the program said: " + Said());
        }
        window_ = window;
        return *window;
    }

    // The picture area of the window once it shows `expected` there; a replay to the show's end
    // takes seconds on a busy machine with the sanitizers.
    std::optional<std::vector<std::uint32_t>> AwaitPicture(Window window, const std::vector<std::uint32_t>& expected,
                                                           const PictureRect& area) {
        std::vector<std::uint32_t> last;
        PollFor<bool>(20s, [&]() -> std::optional<bool> {
            const auto shot = connection_->Photograph(window);
            if (!shot) return std::nullopt;
            last = PictureOf(*shot, area);
            return last == expected ? std::optional<bool>(true) : std::nullopt;
        });
        return last;
    }

    // Where the palette inspector's window differs from the panel of `frame`, drawn at the scale
    // the window has, once it no longer does (empty) or a wait runs out.
    std::string PaletteDifference(const Frame& frame, const DacHistory& history,
                                  const std::optional<PointerProbe>& pointer) {
        const auto window = PollFor<Window>(10s, [&] { return connection_->FindWindow(kPaletteWindowTitle); });
        if (!window) throw std::runtime_error("no palette inspector; the program said: " + Said());
        std::string difference = "no photograph of the palette inspector";
        PollFor<bool>(5s, [&]() -> std::optional<bool> {
            const auto shot = connection_->Photograph(*window);
            if (!shot) return std::nullopt;
            difference = "no scale draws a panel " + std::to_string(shot->width) + " wide";
            for (int scale = 1; scale <= 3; ++scale) {
                if (LayOutPanel(scale, history.Capacity()).width != shot->width) continue;
                RgbImage expected;
                DrawPalettePanel(frame, history, pointer, scale, expected);
                difference = DifferenceBetween(*shot, expected);
            }
            return difference.empty() ? std::optional<bool>(true) : std::nullopt;
        });
        return difference;
    }

    // Where the cut starts.
    std::int64_t start_ = kStart;
    // The pictures folder the desktop names, if any.
    std::string picturesFolder_;
    testing::ScratchDirectory scratch_;
    std::optional<VirtualDisplay> display_;
    std::optional<DisplayConnection> connection_;
    std::optional<Child> zavro_;
    std::optional<Window> window_;
};

TEST_F(DirectorWindowTest, HeldAtARetraceTheWindowShowsExactlyThatFrameAgainAfterSeekingAway) {
    const std::vector<SceneSpan> scenes = Scenes();
    PictureRect area;
    const Frame frame = HeadlessFrameAt(kStart);
    const std::vector<std::uint32_t> expected = PaintedAsTheWindowDoes(frame, area);
    Window window = AwaitTitle(TitleAt(scenes, kStart, true));
    EXPECT_EQ(AwaitPicture(window, expected, area), expected);
    // A frame back, replayed from the start, then a frame forward, replayed again.
    connection_->TypeKey(window, XK_Left);
    window = AwaitTitle(TitleAt(scenes, kStart - 1, true));
    const std::vector<std::uint32_t> before = PaintedAsTheWindowDoes(HeadlessFrameAt(kStart - 1), area);
    EXPECT_EQ(AwaitPicture(window, before, area), before);
    connection_->TypeKey(window, XK_Right);
    window = AwaitTitle(TitleAt(scenes, kStart, true));
    EXPECT_EQ(AwaitPicture(window, expected, area), expected);
    // X shows the same frame in the index view's colours, and again in the DAC's.
    const std::vector<std::uint32_t> indexView = PaintedAsTheWindowDoes(frame, area, &IndexColors());
    ASSERT_NE(indexView, expected);
    connection_->TypeKey(window, XK_x);
    EXPECT_EQ(AwaitPicture(window, indexView, area), indexView);
    connection_->TypeKey(window, XK_x);
    EXPECT_EQ(AwaitPicture(window, expected, area), expected);
}

// I opens the inspector beside the picture: the swatches the held frame's DAC, its changes and
// the strip those of the three seconds before, and the pixel under the pointer told and its
// entry outlined; a step on shows the next frame's. I again closes it.
TEST_F(DirectorWindowTest, ThePaletteInspectorShowsTheHeldFramesDacItsPastAndThePixelUnderThePointer) {
    const std::vector<SceneSpan> scenes = Scenes();
    DacHistory history(kHistoryRetraces);
    const Frame frame = HeadlessFrameAt(kStart, &history);
    ASSERT_EQ(history.Size(), history.Capacity());
    PictureRect area;
    const std::vector<std::uint32_t> picture = PaintedAsTheWindowDoes(frame, area);
    const Window window = AwaitTitle(TitleAt(scenes, kStart, true));
    ASSERT_EQ(AwaitPicture(window, picture, area), picture);

    // Opened with the pointer off the picture, then pointing at the middle of the picture's
    // pixel (200, 100).
    const int pointerX = area.x + (2 * 200 + 1) * area.width / (2 * 320);
    const int pointerY = area.y + (2 * 100 + 1) * area.height / (2 * 200);
    connection_->MovePointer(window, -8, -8);
    connection_->TypeKey(window, XK_i);
    EXPECT_EQ(PaletteDifference(frame, history, std::nullopt), "");
    connection_->MovePointer(window, pointerX, pointerY);
    const std::optional<PointerProbe> probe = ProbeAt(frame, 200, 100);
    ASSERT_TRUE(probe.has_value());
    EXPECT_EQ(PaletteDifference(frame, history, probe), "");

    // A frame on, replayed from the start: the panel follows, its past too.
    DacHistory nextHistory(kHistoryRetraces);
    const Frame next = HeadlessFrameAt(kStart + 1, &nextHistory);
    connection_->TypeKey(window, XK_Right);
    EXPECT_EQ(PaletteDifference(next, nextHistory, ProbeAt(next, 200, 100)), "");

    // Out of the window again, the text goes blank and the outline goes.
    connection_->MovePointer(window, -8, -8);
    EXPECT_EQ(PaletteDifference(next, nextHistory, std::nullopt), "");

    connection_->TypeKey(window, XK_i);
    const auto closed = PollFor<bool>(
        5s, [&] { return connection_->FindWindow(kPaletteWindowTitle) ? std::nullopt : std::optional(true); });
    EXPECT_TRUE(closed.has_value()) << "the palette inspector stayed open";
}

TEST_F(DirectorWindowTest, TheKeysMoveTheRetraceAsTheySay) {
    const std::vector<SceneSpan> scenes = Scenes();
    const SceneSpan* current = SceneAt(scenes, kStart);
    ASSERT_TRUE(current != nullptr && current != scenes.data() && scenes.front().first == 0);
    ASSERT_LT(current + 1, scenes.data() + scenes.size());
    const SceneSpan* previous = current - 1;
    struct Step {
        KeySym key;
        std::int64_t retrace;
        bool paused;
    };
    const std::vector<Step> steps = {
        {XK_Right, kStart + 1, true},
        {XK_Left, kStart, true},
        {XK_Next, (current + 1)->first, true},
        {XK_Prior, current->first, true},
        {XK_Prior, previous->first, true},
        {XK_Home, 0, true},
        {XK_Left, 0, true},
        {XK_Next, scenes[1].first, true},
    };
    Window window = AwaitTitle(TitleAt(scenes, kStart, true));
    for (const Step& step : steps) {
        SCOPED_TRACE(XKeysymToString(step.key) + std::string(" to ") + std::to_string(step.retrace));
        connection_->TypeKey(window, step.key);
        window = AwaitTitle(TitleAt(scenes, step.retrace, step.paused));
    }
    // Space plays: the title drops "paused", and the retrace moves on.
    connection_->TypeKey(window, XK_space);
    std::string title;
    const auto playing = PollFor<bool>(10s, [&]() -> std::optional<bool> {
        title = connection_->Title(window).value_or("");
        const auto retrace = PlayingRetraceIn(title);
        return retrace && *retrace > scenes[1].first ? std::optional(true) : std::nullopt;
    });
    EXPECT_TRUE(playing.has_value()) << title << "; the program said: " << Said();
}

TEST_F(DirectorWindowTest, TheBracketsSlowTheShowDownAndSpeedItUp) {
    const std::vector<SceneSpan> scenes = Scenes();
    Window window = AwaitTitle(TitleAt(scenes, kStart, true));
    // Halved down to 1/8 and no further, doubled back up.
    for (const auto& [key, slowdown] : std::vector<std::pair<KeySym, int>>{{XK_bracketleft, 2},
                                                                           {XK_bracketleft, 4},
                                                                           {XK_bracketleft, 8},
                                                                           {XK_bracketleft, 8},
                                                                           {XK_bracketright, 4},
                                                                           {XK_bracketright, 2}}) {
        SCOPED_TRACE(XKeysymToString(key) + std::string(" to 1/") + std::to_string(slowdown));
        connection_->TypeKey(window, key);
        window = AwaitTitle(TitleAt(scenes, kStart, true, slowdown));
    }
    // At half speed the show plays 35 retraces a second, the title lagging a little.
    connection_->TypeKey(window, XK_space);
    const auto retraceSaid = [&] {
        return PollFor<std::int64_t>(5s, [&] { return PlayingRetraceIn(connection_->Title(window).value_or("")); });
    };
    const auto first = retraceSaid();
    ASSERT_TRUE(first.has_value()) << "the program said: " << Said();
    std::this_thread::sleep_for(2s);
    const auto second = retraceSaid();
    ASSERT_TRUE(second.has_value());
    EXPECT_GT(*second - *first, 40);
    EXPECT_LT(*second - *first, 100);
    const std::string title = connection_->Title(window).value_or("");
    EXPECT_NE(title.find(", 1/2 speed"), std::string::npos) << title;
}

// The cut started at the show's last retrace with its key.
class DirectorAtTheShowsEndTest : public DirectorWindowTest {
protected:
    DirectorAtTheShowsEndTest() : scenes_(Scenes()) { start_ = scenes_.back().last; }

    const std::vector<SceneSpan> scenes_;
};

// A move on stops at the show's last retrace: a step back after one lands a frame before it.
// The last retrace, where the show ends without waiting, shows the screen as the show left it.
TEST_F(DirectorAtTheShowsEndTest, TheMovesStopAtTheShowsLastRetrace) {
    const std::int64_t last = scenes_.back().last;
    PictureRect area;
    const std::vector<std::uint32_t> end = PaintedAsTheWindowDoes(HeadlessFrameAt(last), area);
    Window window = AwaitTitle(TitleAt(scenes_, last, true));
    EXPECT_EQ(AwaitPicture(window, end, area), end);
    for (const KeySym key : {XK_Right, XK_Next, XK_Left}) connection_->TypeKey(window, key);
    window = AwaitTitle(TitleAt(scenes_, last - 1, true));
    connection_->TypeKey(window, XK_Right);
    window = AwaitTitle(TitleAt(scenes_, last, true));
    // Playing, five seconds on from a frame before the end lands on the end too.
    connection_->TypeKey(window, XK_Left);
    window = AwaitTitle(TitleAt(scenes_, last - 1, true));
    connection_->TypeKey(window, XK_space);
    connection_->TypeKey(window, XK_Right);
    window = AwaitTitle(TitleAt(scenes_, last, false));
}

// The cut held in the counter scene, whose clock shows the time of day.
class DirectorInTheCounterTest : public DirectorWindowTest {
protected:
    DirectorInTheCounterTest() : scenes_(Scenes()), counter_(*FindScene(scenes_, "counter")) {
        start_ = counter_.first + 300;
    }

    // What the program said after `said` on its line, once it has said it.
    std::optional<std::string> AwaitLineAfter(const std::string& said) {
        return PollFor<std::string>(60s, [&]() -> std::optional<std::string> {
            const std::string output = Said();
            const std::size_t at = output.find(said);
            if (at == std::string::npos || output.find('\n', at) == std::string::npos) return std::nullopt;
            return output.substr(at + said.size(), output.find('\n', at) - at - said.size());
        });
    }

    const std::vector<SceneSpan> scenes_;
    const SceneSpan counter_;
};

// The recorder's GIF of `scene` with the title key 1, written to `path`.
void RecordSceneGif(const std::string& scene, const std::string& path, const std::string& output) {
    Child record({testing::BinDirectory() + "/zavro-record", "--data", testing::BinDirectory(), "--keys", "1", "--from",
                  scene, "--until", scene, "--gif", path},
                 {}, output);
    const auto status = record.WaitForEnd(60s);
    ASSERT_TRUE(status.has_value()) << "the recorder did not end";
    ASSERT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << ReadWholeFile(output);
}

// G saves the GIF of the scene on show in the pictures folder, the recorder's of that scene to
// the byte, its clock included, and says where; then the cut is held where it was again.
TEST_F(DirectorInTheCounterTest, GSavesTheScenesGifAsTheRecorderWritesIt) {
    Window window = AwaitTitle(TitleAt(scenes_, start_, true));
    connection_->TypeKey(window, XK_g);
    const auto said = AwaitLineAfter("zavro: GIF of counter saved to ");
    ASSERT_TRUE(said.has_value()) << "the program said: " << Said();
    const std::filesystem::path saved = said->substr(0, said->find(" ("));
    EXPECT_EQ(saved.parent_path(), Home() / "Pictures");
    EXPECT_TRUE(saved.filename().string().starts_with("zavro-") && saved.extension() == ".gif") << saved;

    const std::string recorded = scratch_.Path() + "/recorded.gif";
    RecordSceneGif("counter", recorded, scratch_.Path() + "/record.out");
    const std::vector<testing::DecodedFrame> frames = testing::DecodeWithFfmpeg(saved.string());
    const std::vector<testing::DecodedFrame> expected = testing::DecodeWithFfmpeg(recorded);
    ASSERT_EQ(frames.size(), expected.size());
    for (std::size_t at = 0; at < frames.size(); ++at) {
        SCOPED_TRACE("frame " + std::to_string(at));
        ASSERT_EQ(std::pair(frames[at].width, frames[at].height), std::pair(320, 240));
        ASSERT_EQ(frames[at].colors, expected[at].colors);
        ASSERT_EQ(frames[at].start, expected[at].start);
        ASSERT_EQ(frames[at].end, expected[at].end);
    }
    EXPECT_TRUE(ReadWholeFile(saved.string()) == ReadWholeFile(recorded)) << "made the same way, yet not the same file";

    window = AwaitTitle(TitleAt(scenes_, start_, true));
    connection_->TypeKey(window, XK_Right);
    AwaitTitle(TitleAt(scenes_, start_ + 1, true));
}

// The cut held where the pictures folder is one nobody may write in, root included.
class DirectorWithoutPicturesTest : public DirectorInTheCounterTest {
protected:
    DirectorWithoutPicturesTest() { picturesFolder_ = "/proc"; }
};

// A GIF that cannot be written is said in one line, and the cut goes on.
TEST_F(DirectorWithoutPicturesTest, AGifThatCannotBeWrittenIsSaidInOneLine) {
    Window window = AwaitTitle(TitleAt(scenes_, start_, true));
    connection_->TypeKey(window, XK_g);
    ASSERT_TRUE(AwaitLineAfter("cannot write /proc/zavro-").has_value()) << "the program said: " << Said();
    std::vector<std::string> ownLines;
    std::stringstream lines(Said());
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("zavro:")) ownLines.push_back(line);
    }
    ASSERT_EQ(ownLines.size(), 1u) << Said();
    EXPECT_TRUE(ownLines[0].starts_with("zavro: cannot write /proc/zavro-")) << ownLines[0];
    connection_->TypeKey(window, XK_Right);
    AwaitTitle(TitleAt(scenes_, start_ + 1, true));
}

// A moment past the show's end is refused before any window opens, the end named.
TEST(DirectorAtTest, AMomentPastTheShowsEndIsRefusedWithStatus2) {
    const std::int64_t last = Scenes().back().last;
    testing::ScratchDirectory scratch;
    const std::string output = scratch.Path() + "/zavro.out";
    Child zavro({testing::BinDirectory() + "/zavro", "--director", "--at=" + std::to_string(last + 1)},
                {"DISPLAY", "WAYLAND_DISPLAY"}, output);
    const auto status = zavro.WaitForEnd(60s);
    ASSERT_TRUE(status.has_value()) << "the program did not end";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 2) << "status " << *status;
    EXPECT_EQ(ReadWholeFile(output), "zavro: --at: retrace " + std::to_string(last + 1) +
                                         " is past the show's end at retrace " + std::to_string(last) + " (" +
                                         ShowTimeText(last) + ") with key 1; try --help\n");
}

}  // namespace
}  // namespace zavro
