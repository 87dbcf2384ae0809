#pragma once

// How a GIF keeps the show's time. Browsers show a GIF delay under 20 ms as 100 ms, so a GIF
// cannot show 70 frames a second: it shows 5 of every 7 retraces, 20 ms each, which is the
// same 100 ms. Which two go is chosen to lose as little as can be: first the retraces whose
// picture repeats a neighbour's, then those that differ least from the picture shown before.

#include <cstdint>
#include <functional>
#include <vector>

namespace zavro {

inline constexpr int kGifGroupRetraces = 7;
inline constexpr int kGifGroupFrames = 5;
inline constexpr int kGifFrameCentiseconds = 2;

// The 20 ms frames a group of `retraces` retraces (7, or fewer at the clip's end) fills: as
// many as keep the clip's total time within 10 ms of the retraces'.
int GifFramesOf(int retraces);

// Which retraces of a group a GIF keeps, and how many of those it drops showed a picture of
// their own: one seen in neither kept neighbour.
struct GroupChoice {
    std::vector<bool> kept;
    int lostPictures = 0;
};

// The pixels that differ between two retraces of a group, each given by its place in the
// group: -1 for the last retrace kept before the group, the group's size for the first retrace
// after it.
using RetraceDifference = std::function<std::int64_t(int earlier, int later)>;

// Keeps `frames` of a group's `retraces` retraces. `hasBefore` and `hasAfter` say whether there
// is a retrace before and after the group to compare with.
GroupChoice ChooseGroupFrames(int retraces, int frames, bool hasBefore, bool hasAfter,
                              const RetraceDifference& difference);

}  // namespace zavro
