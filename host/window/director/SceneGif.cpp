/*
 * Writes one scene's GIF from the retraces it observes. Observe ignores retraces outside the
 * scene. It recaptures the display only when its change count has moved, and adds a frame timed
 * from the scene's first retrace. Save then completes the file and commits it, or rethrows the
 * first write failure.
 */
#include "host/window/director/SceneGif.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "host/desktop/PicturesFolder.h"

namespace zavro {

SceneGif::SceneGif(SceneSpan scene, std::filesystem::path path)
    : scene_(std::move(scene)), path_(std::move(path)), writer_(path_.string(), std::nullopt) {}

std::filesystem::path SceneGif::NewName() { return NewCaptureName(".gif"); }

void SceneGif::Observe(std::int64_t retrace, const FrameSource& display) {
    // Once a write has failed, every later retrace is ignored, so failure_ keeps the first error.
    if (failure_ || retrace < scene_.first || retrace > scene_.last) return;
    const std::uint64_t changes = display.DisplayChangeCount();
    if (capturedChanges_ != changes) {
        display.CaptureFrame(frame_);
        capturedChanges_ = changes;
    }
    try {
        writer_.AddFrame(retrace - scene_.first, frame_);
    } catch (const std::exception& error) {
        failure_ = error.what();
    }
    lastObserved_ = retrace;
}

// As the recorder ends a range: the last frame is shown for a whole retrace.
void SceneGif::Save() {
    if (failure_) throw std::runtime_error(*failure_);
    // The length runs through the last observed retrace; for example, first 100 and last observed
    // 150 give 51.
    writer_.Complete(lastObserved_ + 1 - scene_.first);
    writer_.Commit();
}

}  // namespace zavro
