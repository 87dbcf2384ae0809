#pragma once

// The GIF of one scene that the director's cut saves: the same file the recorder writes for
// that scene with the same title key, made from a run of the show that nobody sees. The file
// is named as the screenshots are, in the pictures folder, and appears there only when whole.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "host/clips/GifWriter.h"
#include "host/director/SceneList.h"
#include "port/Frame.h"
#include "port/FrameSource.h"

namespace zavro {

class SceneGif {
public:
    // Begins the file for `scene`; throws std::runtime_error naming it when it cannot be
    // created.
    explicit SceneGif(SceneSpan scene) : SceneGif(std::move(scene), NewName()) {}

    const SceneSpan& Scene() const { return scene_; }
    const std::filesystem::path& Path() const { return path_; }

    // The display at `retrace` of a run from the show's start; retraces grow, and those before
    // the scene are passed over. A failure to write is kept for Save to tell: the run goes on.
    void Observe(std::int64_t retrace, const FrameSource& display);

    // Completes the file after the last retrace observed and puts it in place; throws
    // std::runtime_error when it cannot, such as when no retrace of the scene was observed.
    void Save();
    // What the file holds, in a few words, once saved.
    std::string Summary() const { return writer_.Summary(); }

private:
    SceneGif(SceneSpan scene, std::filesystem::path path);
    static std::filesystem::path NewName();

    SceneSpan scene_;
    std::filesystem::path path_;
    // The clip's default size for its first frame's screen, as the recorder's.
    GifWriter writer_;
    Frame frame_;
    // The display's change count when frame_ was captured: an unchanged display is not copied.
    std::optional<std::uint64_t> capturedChanges_;
    std::int64_t lastObserved_ = -1;
    // Why the file could not be written, once it could not.
    std::optional<std::string> failure_;
};

}  // namespace zavro
