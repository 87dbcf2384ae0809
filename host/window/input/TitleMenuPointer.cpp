/*
 * Maps window points to title-menu keys, but only while the show thread has marked the title as
 * waiting. The point goes through the screen's picture-pixel mapping and then the menu. Moved
 * stores the point for Refresh, which switches the hand pointer only when it changes. Clicked
 * pushes the key into the inbox.
 */
#include "host/window/input/TitleMenuPointer.h"

#include <string>

namespace zavro {

std::optional<std::string_view> TitleMenuPointer::KeyAt(const WindowScreen& screen, int x, int y) const {
    if (!waiting_.load()) return std::nullopt;
    const std::optional<SourcePixel> pixel = screen.PicturePixelAt(x, y);
    if (!pixel) return std::nullopt;
    return menu_.KeyAt(pixel->x, pixel->y);
}

void TitleMenuPointer::Moved(WindowScreen& screen, std::optional<std::pair<int, int>> point) {
    point_ = point;
    Refresh(screen);
}

void TitleMenuPointer::Clicked(const WindowScreen& screen, int x, int y) {
    if (const std::optional<std::string_view> key = KeyAt(screen, x, y)) inbox_.PushKey(std::string(*key));
}

void TitleMenuPointer::Refresh(WindowScreen& screen) {
    // A pointer outside the window (no point) never gives a hand.
    const bool hand = point_ && KeyAt(screen, point_->first, point_->second).has_value();
    // The screen is only called on a change, so Refresh may run for every event.
    if (hand == hand_) return;
    hand_ = hand;
    screen.UseHandPointer(hand);
}

}  // namespace zavro
