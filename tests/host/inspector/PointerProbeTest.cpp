// The pointer's probe names the DAC entry of the pixel under it, in the picture as the
// renderer draws it: on the graphics screen the pixel's index, on the text screens the
// foreground or background entry of the character cell's pixel.

#include "host/inspector/PointerProbe.h"

#include <gtest/gtest.h>

#include "host/present/FrameRenderer.h"
#include "tests/DirectorFrames.h"

namespace zavro {
namespace {

TEST(ProbeAt, NamesTheEntryEveryPixelIsDrawnWith) {
    for (const Screen screen : {Screen::Graphics, Screen::Text40, Screen::Text80}) {
        SCOPED_TRACE("screen " + std::to_string(static_cast<int>(screen)));
        auto frame = testing::NoisyFrame(screen, 8);
        frame->dac = testing::DistinctDac();
        RgbImage shown;
        RenderFrame(*frame, shown);
        int wrong = 0;
        for (int y = 0; y < shown.height; ++y) {
            for (int x = 0; x < shown.width; ++x) {
                const std::optional<PointerProbe> probe = ProbeAt(*frame, x, y);
                const PointerProbe expected{x, y, static_cast<std::uint8_t>(testing::DistinctDacEntryAt(shown, x, y))};
                if (probe != expected && wrong++ == 0) {
                    ADD_FAILURE() << "pixel " << x << "," << y << " is drawn with entry " << int{expected.entry}
                                  << (probe ? ", probed as " + std::to_string(probe->entry) : ", not probed");
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(ProbeAt, Cases) {
    auto graphics = std::make_unique<Frame>();
    graphics->screen = Screen::Graphics;
    graphics->videoMemory[199 * 320 + 319] = 201;
    graphics->videoMemory[320 + 2] = 77;
    // A full block (line drawing, so its ninth column is lit too) in colour 6, drawn with entry
    // 20, at row 2, column 3; an 'A' in colour 15 (entry 63) at row 0, column 0.
    auto text80 = std::make_unique<Frame>();
    text80->screen = Screen::Text80;
    text80->textCells[(2 * 80 + 3) * 2] = 0xDB;
    text80->textCells[(2 * 80 + 3) * 2 + 1] = 0x16;
    text80->textCells[0] = 'A';
    text80->textCells[1] = 0x0F;
    auto text40 = std::make_unique<Frame>(*text80);
    text40->screen = Screen::Text40;

    struct Case {
        const char* what;
        const Frame& frame;
        int x, y;
        std::optional<int> entry;
    };
    for (const Case& c : {
             Case{"graphics, last pixel", *graphics, 319, 199, 201},
             Case{"graphics, second row", *graphics, 2, 1, 77},
             Case{"graphics, right of the picture", *graphics, 320, 0, std::nullopt},
             Case{"graphics, under the picture", *graphics, 0, 200, std::nullopt},
             Case{"graphics, left of the picture", *graphics, -1, 0, std::nullopt},
             Case{"80 columns, the block's first column", *text80, 3 * 9, 2 * 16, 20},
             Case{"80 columns, the block's ninth column", *text80, 3 * 9 + 8, 2 * 16 + 15, 20},
             Case{"80 columns, the block's right neighbour", *text80, 4 * 9, 2 * 16, 0},
             Case{"80 columns, the A's crossbar", *text80, 0, 7, 63},
             Case{"80 columns, under the picture", *text80, 0, 400, std::nullopt},
             Case{"40 columns, the block's cells twice as wide", *text40, 3 * 18 + 17, 2 * 16, 20},
             Case{"40 columns, the block's left neighbour", *text40, 3 * 18 - 1, 2 * 16, 0},
             Case{"40 columns, right of the picture", *text40, 720, 0, std::nullopt},
         }) {
        const std::optional<PointerProbe> probe = ProbeAt(c.frame, c.x, c.y);
        const std::optional<int> entry = probe ? std::optional<int>(probe->entry) : std::nullopt;
        EXPECT_EQ(entry, c.entry) << c.what;
    }
}

}  // namespace
}  // namespace zavro
