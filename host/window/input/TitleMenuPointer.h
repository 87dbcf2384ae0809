#pragma once

// The title screen's menu under the mouse, in the plain show: while the title waits for its
// key, a click on a menu line presses that line's key, and the pointer is a hand over the lines
// and stays there, not hidden as a resting pointer is. Nothing else of the show takes the mouse.

#include <atomic>
#include <optional>
#include <string_view>
#include <utility>

#include "host/titlemenu/TitleMenu.h"
#include "host/window/screen/WindowScreen.h"
#include "host/window/show/ShowInbox.h"

namespace zavro {

class TitleMenuPointer {
public:
    // Keys go to the show through `inbox`, which must outlive this object.
    TitleMenuPointer(TitleMenu menu, ShowInbox& inbox) : menu_(menu), inbox_(inbox) {}

    // From the show's thread: the title waits for its key from now on, or no longer.
    void SetWaiting(bool waiting) { waiting_.store(waiting); }

    // The pointer moved to (x, y) of `screen`'s window, or (nothing) left it.
    void Moved(WindowScreen& screen, std::optional<std::pair<int, int>> point);
    // The main button was pressed at (x, y) of the window.
    void Clicked(const WindowScreen& screen, int x, int y);
    // Call as events come in: the hand goes once the title no longer waits.
    void Refresh(WindowScreen& screen);
    // Whether the pointer must stay in sight: over a line while the title waits.
    bool HoldsPointer() const { return hand_; }

private:
    std::optional<std::string_view> KeyAt(const WindowScreen& screen, int x, int y) const;

    TitleMenu menu_;
    ShowInbox& inbox_;
    std::atomic<bool> waiting_{false};
    std::optional<std::pair<int, int>> point_;
    bool hand_ = false;
};

}  // namespace zavro
