#pragma once

// The frames of a GIF and their delays, before any encoding: the retraces of a clip go in, 5 of
// every 7 are kept (see GifPacing), and a kept picture that repeats the one before only lengthens
// its delay. Every encoder of the show's GIFs, the recorder's, the window's and the page's,
// writes what this hands on, so their files decode to the same frames and delays.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "host/clips/ClipPicture.h"
#include "port/Frame.h"

namespace zavro {

class GifFrames {
public:
    // Called once for each frame to write, in order, with how long it shows.
    using FrameSink = std::function<void(const ClipPicture& picture, int centiseconds)>;

    // `size` is the clip's, or nothing for the first frame's screen's default (see ClipSizeFor).
    GifFrames(const std::optional<std::pair<int, int>>& size, FrameSink sink)
        : askedSize_(size), sink_(std::move(sink)) {}

    // The frame of retrace `index` of the clip, counted from its start; indices grow, and a
    // retrace skipped shows the picture before it again.
    void AddFrame(std::int64_t index, const Frame& frame);
    // Ends the clip after `retraces` retraces and hands on the frames still held. Throws
    // std::runtime_error when no frame came.
    void Complete(std::int64_t retraces);

    // Whether any frame came yet.
    bool HasFrames() const { return !waiting_.empty() || lastKept_.has_value(); }
    // How many retraces left out to keep 50 frames a second showed a picture no frame shows.
    std::int64_t LostPictures() const { return lostPictures_; }

private:
    void Take(const ClipPicture& picture);
    void ChooseFromGroup(int retraces, bool hasAfter);
    void Show(const ClipPicture& picture);

    std::optional<std::pair<int, int>> askedSize_;
    FrameSink sink_;
    // The clip's size, fixed by its first frame.
    std::optional<std::pair<int, int>> size_;
    std::int64_t retraces_ = 0;
    // The retraces whose frames are not chosen yet: a group and the first retrace after it.
    std::deque<ClipPicture> waiting_;
    std::optional<ClipPicture> lastKept_;
    // The picture shown last, waiting for its delay to be known.
    std::optional<ClipPicture> pending_;
    int pendingCentiseconds_ = 0;
    std::int64_t lostPictures_ = 0;
};

}  // namespace zavro
