// How a GIF keeps the show's time at 50 frames a second: the frames a group of retraces fills,
// and which retraces of a group it leaves out.

#include "host/clips/GifPacing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace zavro {
namespace {

TEST(GifPacingTest, EveryLengthOfRangeKeepsItsTimeWithinTenMilliseconds) {
    for (int retraces = 0; retraces <= 3 * 7; ++retraces) {
        int frames = 0;
        for (int left = retraces; left > 0; left -= 7) frames += GifFramesOf(std::min(left, 7));
        const double gifMilliseconds = frames * 20.0;
        const double showMilliseconds = retraces * 1000.0 / 70.0;
        EXPECT_LE(std::abs(gifMilliseconds - showMilliseconds), 10.0) << retraces << " retraces";
    }
    EXPECT_EQ(GifFramesOf(7), 5);
}

// A group's retraces as letters, one picture a letter; `before` and `after` the retraces beside
// the group ('-' for none). Pictures differ by how far apart their letters are, so that "least
// different" can be told.
struct Group {
    std::string retraces;
    char before = '-';
    char after = '-';
};

GroupChoice Choose(const Group& group) {
    const auto letterAt = [&](int place) {
        if (place < 0) return group.before;
        if (place >= static_cast<int>(group.retraces.size())) return group.after;
        return group.retraces[static_cast<std::size_t>(place)];
    };
    const int size = static_cast<int>(group.retraces.size());
    return ChooseGroupFrames(
        size, GifFramesOf(size), group.before != '-', group.after != '-',
        [&](int earlier, int later) -> std::int64_t { return std::abs(letterAt(later) - letterAt(earlier)) * 100; });
}

std::string Kept(const Group& group, const GroupChoice& choice) {
    std::string kept;
    for (std::size_t place = 0; place < group.retraces.size(); ++place) {
        if (choice.kept[place]) kept += group.retraces[place];
    }
    return kept;
}

TEST(GifPacingTest, RepeatsGoFirstThenTheLeastDifferent) {
    struct Case {
        Group group;
        std::string kept;
        int lost;
    };
    const Case cases[] = {
        // Two of seven repeat: nothing is lost, whichever side the repeat is on.
        {{"ABBCDDE", 'Z', 'F'}, "ABCDE", 0},
        {{"AABCDEE", '-', 'F'}, "ABCDE", 0},
        // A repeat of the retrace before the group, or after it, is shown there.
        {{"ZABCDEF", 'Z', 'F'}, "ABCDE", 0},
        // Two copies of one picture may not both go: one of them shows it.
        {{"AAGMSYZ", '-', '-'}, "AGMSY", 1},
        // No repeats: the two closest to the picture shown before go.
        {{"AKLTUWZ", '-', '-'}, "AKTWZ", 2},
        // The clip's end: 3 retraces fill 2 frames.
        {{"AMM", 'Z', '-'}, "AM", 0},
    };
    for (const Case& test : cases) {
        const GroupChoice choice = Choose(test.group);
        EXPECT_EQ(Kept(test.group, choice), test.kept) << test.group.retraces;
        EXPECT_EQ(choice.lostPictures, test.lost) << test.group.retraces;
    }
}

}  // namespace
}  // namespace zavro
