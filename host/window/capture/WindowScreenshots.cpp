/*
 * Take gives each screenshot a name not yet in use and a jthread of its own, which writes the PNG,
 * says the outcome and then raises the screenshot's done flag. LetGoOfSaved drops the entries
 * whose flag is up, and FinishBy waits for the rest until a deadline. Any it still finds
 * unfinished are reported and handed to RemoveUnfinished. Only the window's thread touches
 * saving_; each worker touches its own Saving alone.
 */
#include "host/window/capture/WindowScreenshots.h"

#include <SDL.h>

#include <exception>
#include <string>
#include <utility>

#include "host/desktop/FramePng.h"
#include "host/desktop/PicturesFolder.h"
#include "host/headless/OutputFile.h"
#include "host/messages/ProgramMessages.h"
#include "host/present/PictureFit.h"
#include "host/window/capture/AwaitAll.h"

namespace zavro {
namespace {

// The size of a screenshot when no window with a size has the keyboard.
constexpr std::pair<int, int> kSizeWithoutWindow{640, 480};

// Runs on the window's thread, where SDL is queried; with no focused window the size stays 0 by 0.
std::pair<int, int> ScreenshotSize() {
    int width = 0;
    int height = 0;
    if (SDL_Window* window = SDL_GetKeyboardFocus()) SDL_GetWindowSizeInPixels(window, &width, &height);
    const PictureRect area = FourToThreeArea(width, height);
    // Whenever the 4:3 area comes out empty, such as for a 0 by 0 size, the fixed 640 by 480 is
    // used.
    if (area.width <= 0 || area.height <= 0) return kSizeWithoutWindow;
    return {area.width, area.height};
}

}  // namespace

void WindowScreenshots::Take(const Frame& shown) {
    LetGoOfSaved();
    try {
        // A screenshot still being written has no file of its own yet, but will take its name.
        std::vector<std::filesystem::path> inUse;
        for (const auto& saving : saving_) inUse.push_back(saving->path);
        auto saving = std::make_unique<Saving>();
        saving->path = NewCaptureName(".png", inUse);
        // The picture is copied into the lambda and the size is fixed now, so later frames or
        // resizes do not change it; `owned` refers to the heap object, which stays put when its
        // unique_ptr moves into saving_.
        saving->thread = std::jthread(
            [this, picture = shown, size = ScreenshotSize(), &owned = *saving] { Save(owned, picture, size); });
        saving_.push_back(std::move(saving));
    } catch (const std::exception& error) {
        Say(error.what());
    }
}

void WindowScreenshots::Save(Saving& saving, const Frame& picture, std::pair<int, int> size) {
    try {
        WriteFramePng(saving.path.string(), picture, size);
        Say("screenshot saved to " + saving.path.string());
    } catch (const std::exception& error) {
        Say(error.what());
    }
    // Set last, after the message, so that dropping an entry marked done joins a thread that has
    // nothing left to do.
    saving.done.store(true);
}

void WindowScreenshots::LetGoOfSaved() {
    // Erasing destroys the Saving, whose jthread is joined there.
    std::erase_if(saving_, [](const std::unique_ptr<Saving>& saving) { return saving->done.load(); });
}

void WindowScreenshots::FinishBy(std::chrono::steady_clock::time_point deadline) {
    AwaitAll(saving_, deadline, [](const Saving& saving) { return saving.done.load(); });
    // Entries still not done at the deadline remain in saving_, so their threads are joined when
    // this object goes.
    for (const std::unique_ptr<Saving>& saving : saving_) {
        if (saving->done.load()) continue;
        Say("the screenshot to " + saving->path.string() + " could not be completed in time and is lost");
        RemoveUnfinished(saving->path);
    }
}

// In one piece, so that lines from other threads never land inside it.
void WindowScreenshots::Say(const std::string& line) { zavro::Say(messages_, line); }

}  // namespace zavro
