#pragma once

// The window's screenshot key: the picture on screen, as the window shows it (at the size of
// its 4:3 picture area, scaled the sharp way), written as a PNG file in the user's pictures
// folder under the date and time. The picture is taken on the window's thread; scaling,
// encoding and writing it, which for a large window take seconds, happen on a thread of the
// screenshot's own, so the window goes on answering meanwhile.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <ostream>
#include <thread>
#include <vector>

#include "port/Frame.h"

namespace zavro {

class WindowScreenshots {
public:
    // Where the lines go that say where a screenshot went, or why it did not.
    explicit WindowScreenshots(std::ostream& messages) : messages_(messages) {}
    // Waits until every screenshot taken is saved, or has failed.
    ~WindowScreenshots() = default;
    WindowScreenshots(const WindowScreenshots&) = delete;
    WindowScreenshots& operator=(const WindowScreenshots&) = delete;

    // The window's thread. Take saves `shown` at the size of the picture area of the window
    // that has the keyboard; a failure is said, and the show goes on. LetGoOfSaved, called
    // now and then, lets go of the threads that are done.
    void Take(const Frame& shown);
    void LetGoOfSaved();

    // The window's thread, for an end that cannot wait long, such as the display's loss: waits,
    // until `deadline` at most, for every screenshot to be saved. One that is not by then is
    // said lost, and what there is of it removed.
    void FinishBy(std::chrono::steady_clock::time_point deadline);

private:
    struct Saving {
        std::filesystem::path path;
        std::atomic<bool> done{false};
        // Last, so it is joined before the rest goes.
        std::jthread thread;
    };

    void Save(Saving& saving, const Frame& picture, std::pair<int, int> size);
    void Say(const std::string& line);

    std::ostream& messages_;
    std::vector<std::unique_ptr<Saving>> saving_;
};

}  // namespace zavro
