// The inspector's window goes beside the show's without covering it wherever the desktop has
// room, as large as that room allows; only where it has none does it cover some of the show's.

#include "host/inspector/PanelPlacement.h"

#include <gtest/gtest.h>

#include <ostream>

#include "host/inspector/PanelLayout.h"

namespace zavro {

void PrintTo(const PanelPlacement& placement, std::ostream* out) {
    *out << "scale " << placement.scale << " at " << placement.x << ',' << placement.y;
}

namespace {

TEST(PanelPlacement, BesideTheShowAsLargeAsTheRoomThereAllows) {
    // The panel is 510 x 342 at scale 1, 1020 x 684 at 2 and 1530 x 1026 at 3.
    ASSERT_EQ(LayOutPanel(1, kHistoryRetraces).width, 510);
    ASSERT_EQ(LayOutPanel(2, kHistoryRetraces).height, 684);
    struct Case {
        const char* what;
        PictureRect desktop;
        PictureRect show;
        PanelPlacement expected;
    };
    const PictureRect fullHd{0, 0, 1920, 1080};
    const Case cases[] = {
        {"right, the room for scale 1", fullHd, {560, 240, 800, 600}, {1, 1360, 240}},
        {"right, the room for scale 2", fullHd, {0, 0, 640, 480}, {2, 640, 0}},
        {"left, none right", fullHd, {1280, 100, 640, 480}, {2, 260, 100}},
        {"level with the show as far as the desktop's height allows", fullHd, {560, 900, 800, 100}, {1, 1360, 738}},
        {"on a second monitor", {1920, 0, 1920, 1080}, {2480, 240, 800, 600}, {1, 3280, 240}},
        {"room for scale 3", {0, 0, 3840, 2160}, {0, 600, 1280, 960}, {3, 1280, 600}},
        {"no room: at the desktop's edge, within three fifths of it", fullHd, {0, 0, 1920, 1080}, {2, 900, 0}},
        {"no room: on the side with more", fullHd, {100, 0, 1600, 1080}, {2, 900, 0}},
        {"no room: on the left when it has more", fullHd, {300, 0, 1600, 1080}, {2, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlacePanel(c.desktop, c.show, kHistoryRetraces), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace zavro
