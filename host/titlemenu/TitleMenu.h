#pragma once

// Which line of the title screen's menu a point of the picture lies on, for a pointer or a tap
// to choose it. The lines' places are known only for the title picture this build ships: a
// title picture of the user's own may draw its menu anywhere, or none at all.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "port/DataFolder.h"

namespace zavro {

// The title picture's file, which the title screen shows.
inline constexpr std::string_view kTitlePictureFile = "ZAVRO.001";

// Whether `picture` is the title picture this build ships, byte for byte.
bool IsShippedTitlePicture(std::span<const std::uint8_t> picture);

class TitleMenu {
public:
    // The menu of the title picture `data` holds: its lines known when the picture is the
    // shipped one, none when it is another or cannot be read.
    static TitleMenu Of(DataFolder& data);

    explicit TitleMenu(bool linesKnown) : linesKnown_(linesKnown) {}

    bool LinesKnown() const { return linesKnown_; }

    // The key of the menu line under pixel (x, y) of the 320 x 200 title picture; nothing
    // between the lines, off the menu, or when the lines are not known.
    std::optional<std::string_view> KeyAt(int x, int y) const;

private:
    bool linesKnown_;
};

}  // namespace zavro
