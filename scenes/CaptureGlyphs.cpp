// Prints the whole character set, invisibly, and keeps each 8 x 8 character cell as a block
// image, so the scroller can later put letters at any pixel position.

#include <span>
#include <string>

#include "scenes/SceneState.h"
#include "scenes/Scenes.h"
#include "video/Display.h"
#include "video/Drawing.h"
#include "video/Palette.h"
#include "video/Text.h"

namespace zavro {
namespace {
constexpr int kCellsPerRow = 40;
constexpr int kFirstPrintable = 32;
}  // namespace

void CaptureGlyphs() {
    SelectGraphicsScreen();
    ClearScreen();
    BlackOutDac();
    ClearShadowPalette();
    LocateCursor(1, 1);
    SetTextColor(1);

    // Control codes would act on the text layer rather than draw: they are kept as blanks.
    for (int code = 0; code < 256; ++code) {
        PrintText(std::string(1, static_cast<char>(code < kFirstPrintable ? ' ' : code)));
    }

    auto& sheet = TheScenes().GlyphSheet;
    int row = -1;
    for (int code = 0; code < 256; ++code) {
        if (code % kCellsPerRow == 0) ++row;
        const int x = (code % kCellsPerRow) * 8;
        const int y = row * 8;
        const std::span<std::int16_t> slot(sheet.data() + kGlyphSlotWords * static_cast<std::size_t>(code), sheet.end());
        CaptureBlock(x, y, x + 7, y + 7, slot);
    }
}

}  // namespace zavro
