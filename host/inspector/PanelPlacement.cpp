/*
 * Picks the inspector window's side, scale and height from the show window and the usable desktop.
 * It sizes each candidate with LayOutPanel and LargestPanelScale.
 */
#include "host/inspector/PanelPlacement.h"

#include <algorithm>

#include "host/inspector/PanelLayout.h"

namespace zavro {
namespace {

constexpr int kMostScale = 3;

}  // namespace

PanelPlacement PlacePanel(const PictureRect& desktop, const PictureRect& show, std::size_t historyCapacity) {
    const int roomRight = desktop.x + desktop.width - (show.x + show.width);
    const int roomLeft = show.x - desktop.x;
    const PanelLayout smallest = LayOutPanel(1, historyCapacity);
    const auto level = [&](int scale) {
        const int height = LayOutPanel(scale, historyCapacity).height;
        // Starts level with the show's top and is raised so the bottom stays on the desktop; the
        // max comes last, so a panel taller than the desktop keeps its top on it.
        return std::max(desktop.y, std::min(show.y, desktop.y + desktop.height - height));
    };
    for (const bool right : {true, false}) {
        const int room = right ? roomRight : roomLeft;
        // A side too narrow for even the scale-1 panel is skipped; the right is tried first.
        if (room < smallest.width) continue;
        const int scale = LargestPanelScale(room, desktop.height, historyCapacity, kMostScale);
        const int width = LayOutPanel(scale, historyCapacity).width;
        return {scale, right ? show.x + show.width : show.x - width, level(scale)};
    }
    // On a desktop 1920 by 1080, the panel must fit in 1152 by 756.
    const int scale = LargestPanelScale(desktop.width * 3 / 5, desktop.height * 7 / 10, historyCapacity, kMostScale);
    const int width = LayOutPanel(scale, historyCapacity).width;
    return {scale, roomRight >= roomLeft ? desktop.x + desktop.width - width : desktop.x, level(scale)};
}

}  // namespace zavro
