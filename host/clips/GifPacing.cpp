/*
 * Chooses which retraces of a group become GIF frames: starting with every retrace kept, it drops,
 * one at a time, the one whose loss costs least by DropCost against its nearest kept neighbours,
 * then counts the dropped retraces whose picture no kept neighbour shows. Place -1 and place
 * `retraces` stand for the pictures just before and just after the group.
 */
#include "host/clips/GifPacing.h"

#include <limits>
#include <optional>

namespace zavro {
namespace {

struct Neighbours {
    std::optional<int> before;
    std::optional<int> after;
};

// The nearest retraces still kept on each side of `place`, or the group's neighbours.
Neighbours KeptNeighbours(const std::vector<bool>& kept, int place, bool hasBefore, bool hasAfter) {
    Neighbours neighbours;
    for (int other = place - 1; other >= 0 && !neighbours.before; --other) {
        if (kept[static_cast<std::size_t>(other)]) neighbours.before = other;
    }
    if (!neighbours.before && hasBefore) neighbours.before = -1;
    const int size = static_cast<int>(kept.size());
    for (int other = place + 1; other < size && !neighbours.after; ++other) {
        if (kept[static_cast<std::size_t>(other)]) neighbours.after = other;
    }
    // One past the group's last retrace names the retrace after the group.
    if (!neighbours.after && hasAfter) neighbours.after = size;
    return neighbours;
}

// What dropping `place` loses: nothing when a kept neighbour shows its picture, else the pixels
// that differ from the picture shown before it.
std::int64_t DropCost(const Neighbours& neighbours, int place, const RetraceDifference& difference) {
    const std::optional<std::int64_t> fromBefore =
        neighbours.before ? std::optional(difference(*neighbours.before, place)) : std::nullopt;
    const std::optional<std::int64_t> toAfter =
        neighbours.after ? std::optional(difference(place, *neighbours.after)) : std::nullopt;
    // An empty optional never equals 0, so only a neighbour whose picture matches makes the drop
    // free.
    if (fromBefore == 0 || toAfter == 0) return 0;
    if (fromBefore) return *fromBefore;
    if (toAfter) return *toAfter;
    // A retrace with no neighbour at all costs the most, so it is dropped last.
    return std::numeric_limits<std::int64_t>::max();
}

}  // namespace

int GifFramesOf(int retraces) {
    // Rounded to the nearest whole frame: 5 r / 7, never a half.
    return (retraces * kGifGroupFrames * 2 + kGifGroupRetraces) / (kGifGroupRetraces * 2);
}

GroupChoice ChooseGroupFrames(int retraces, int frames, bool hasBefore, bool hasAfter,
                              const RetraceDifference& difference) {
    GroupChoice choice{.kept = std::vector<bool>(static_cast<std::size_t>(retraces), true)};
    // When frames reach the retraces, nothing is dropped.
    for (int drops = retraces - frames; drops > 0; --drops) {
        int cheapest = -1;
        std::int64_t cheapestCost = 0;
        for (int place = 0; place < retraces; ++place) {
            if (!choice.kept[static_cast<std::size_t>(place)]) continue;
            const std::int64_t cost =
                DropCost(KeptNeighbours(choice.kept, place, hasBefore, hasAfter), place, difference);
            // The strict comparison keeps the earliest place on ties.
            if (cheapest < 0 || cost < cheapestCost) {
                cheapest = place;
                cheapestCost = cost;
            }
        }
        choice.kept[static_cast<std::size_t>(cheapest)] = false;
    }
    for (int place = 0; place < retraces; ++place) {
        if (choice.kept[static_cast<std::size_t>(place)]) continue;
        // Judged against the final choice, not the choice at the time of the drop.
        if (DropCost(KeptNeighbours(choice.kept, place, hasBefore, hasAfter), place, difference) != 0) {
            ++choice.lostPictures;
        }
    }
    return choice;
}

}  // namespace zavro
