/*
 * Turns a clip's retraces into GIF frames: AddFrame queues each retrace's picture in waiting_,
 * repeating the newest for retraces skipped, and once a group and one more wait, ChooseFromGroup
 * keeps the group's best pictures and passes them to Show. Show merges kept pictures of the same
 * colours into one longer delay and hands each on once the next differs. Complete pads to the end,
 * chooses from what is left, and hands on the last picture.
 */
#include "host/clips/GifFrames.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "host/clips/ClipSize.h"
#include "host/clips/GifPacing.h"

namespace zavro {

void GifFrames::AddFrame(std::int64_t index, const Frame& frame) {
    while (retraces_ < index && !waiting_.empty()) Take(ClipPicture(waiting_.back()));
    if (!size_) size_ = ClipSizeFor(frame.screen, askedSize_);
    ClipPicture picture;
    MakeClipPicture(frame, size_->first, size_->second, picture);
    // Take's increment then leaves retraces_ one past this retrace.
    retraces_ = index;
    Take(picture);
}

void GifFrames::Take(const ClipPicture& picture) {
    waiting_.push_back(picture);
    ++retraces_;
    // The retrace beyond the group stays waiting, as the group's neighbour after.
    if (waiting_.size() > static_cast<std::size_t>(kGifGroupRetraces)) ChooseFromGroup(kGifGroupRetraces, true);
}

void GifFrames::ChooseFromGroup(int retraces, bool hasAfter) {
    const auto pictureAt = [&](int place) -> const ClipPicture& {
        // Place -1 is the picture kept before the group.
        return place < 0 ? *lastKept_ : waiting_[static_cast<std::size_t>(place)];
    };
    // Each pair's count is worked out once per choice, since the drops ask for the same pairs
    // again and again.
    std::map<std::pair<int, int>, std::int64_t> differences;
    const auto difference = [&](int earlier, int later) {
        const auto [known, added] = differences.try_emplace({earlier, later});
        if (added) known->second = DifferingPixels(pictureAt(earlier), pictureAt(later));
        return known->second;
    };
    const GroupChoice choice =
        ChooseGroupFrames(retraces, GifFramesOf(retraces), lastKept_.has_value(), hasAfter, difference);
    lostPictures_ += choice.lostPictures;
    for (int place = 0; place < retraces; ++place) {
        if (choice.kept[static_cast<std::size_t>(place)]) Show(pictureAt(place));
    }
    for (int place = retraces - 1; place >= 0; --place) {
        if (choice.kept[static_cast<std::size_t>(place)]) {
            // That slot is erased below anyway; the picture becomes the next group's neighbour
            // before.
            lastKept_ = std::move(waiting_[static_cast<std::size_t>(place)]);
            break;
        }
    }
    waiting_.erase(waiting_.begin(), waiting_.begin() + retraces);
}

void GifFrames::Show(const ClipPicture& picture) {
    if (pending_ && SameColors(*pending_, picture)) {
        pendingCentiseconds_ += kGifFrameCentiseconds;
        return;
    }
    if (pending_) sink_(*pending_, pendingCentiseconds_);
    pending_ = picture;
    pendingCentiseconds_ = kGifFrameCentiseconds;
}

void GifFrames::Complete(std::int64_t retraces) {
    if (!HasFrames()) throw std::runtime_error("no frame to write");
    while (retraces_ < retraces) Take(ClipPicture(waiting_.empty() ? *lastKept_ : waiting_.back()));
    while (!waiting_.empty()) {
        const int group = std::min(static_cast<int>(waiting_.size()), kGifGroupRetraces);
        // The last group has a neighbour after only while more than a group waits.
        ChooseFromGroup(group, static_cast<int>(waiting_.size()) > group);
    }
    // The last picture's delay is known only now.
    if (pending_) sink_(*pending_, pendingCentiseconds_);
    pending_.reset();
}

}  // namespace zavro
