#include "host/titlemenu/TitleMenu.h"

#include <vector>

#include "host/headless/Fnv.h"
#include "host/present/TitleMenuLines.h"
#include "host/titlemenu/ShippedTitlePicture.h"

namespace zavro {
namespace {

using Layout = TitleMenuLayout;

// A line's text is 8 pixels tall; its band reaches a pixel above and below, so the bands of
// neighbouring lines meet and a tap between two texts still lands on one of them.
constexpr int kBandAboveText = 1;

// Inside the panel's border, where the lines' texts are drawn.
bool InPanel(int x) { return x > Layout::kPanelLeft && x < Layout::kPanelRight; }

std::optional<std::vector<std::uint8_t>> ReadWhole(DataFolder& data, std::string_view name) {
    DataFileOpening opening = data.Open(name);
    if (!opening.file.IsOpen()) return std::nullopt;
    const std::optional<std::int64_t> size = opening.file.Size();
    if (!size || *size < 0 || static_cast<std::uint64_t>(*size) != kShippedTitlePicture.size) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(*size));
    const std::optional<std::size_t> read = opening.file.ReadAt(0, bytes);
    if (!read || *read != bytes.size()) return std::nullopt;
    return bytes;
}

}  // namespace

bool IsShippedTitlePicture(std::span<const std::uint8_t> picture) {
    return picture.size() == kShippedTitlePicture.size && Fnv1a(kFnvOffset, picture) == kShippedTitlePicture.hash;
}

TitleMenu TitleMenu::Of(DataFolder& data) {
    const std::optional<std::vector<std::uint8_t>> picture = ReadWhole(data, kTitlePictureFile);
    return TitleMenu(picture && IsShippedTitlePicture(*picture));
}

std::optional<std::string_view> TitleMenu::KeyAt(int x, int y) const {
    if (!linesKnown_ || !InPanel(x)) return std::nullopt;
    const int fromFirstBand = y - (Layout::kFirstLineTop - kBandAboveText);
    if (fromFirstBand < 0) return std::nullopt;
    const auto line = static_cast<std::size_t>(fromFirstBand / Layout::kLineSpacing);
    if (line >= kTitleMenuLines.size()) return std::nullopt;
    return kTitleMenuLines[line].key;
}

}  // namespace zavro
