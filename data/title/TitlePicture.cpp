// The title: a night sky over a neon grid, the name in chrome, and the menu of sound devices.
// Its palette goes straight to the DAC, so the picture shows in its own colours at once.

#include <cstdint>
#include <string_view>

#include "data/PictureKit.h"
#include "host/present/TitleMenuLines.h"
#include "video/Display.h"
#include "video/Drawing.h"

namespace zavro::data {
namespace {

// Palette layout.
constexpr int kSkyFirst = 1;  // 1..63: night blue at the top to violet at the horizon
constexpr int kSkyLast = 63;
constexpr int kChromeFirst = 64;  // 64..95: the name's chrome, top to bottom
constexpr int kChromeLast = 95;
constexpr int kOutline = 96;
constexpr int kShadow = 97;
constexpr int kGridFirst = 98;  // 98..105: grid lines, dim far away, bright close by
constexpr int kGridLast = 105;
constexpr int kGround = 106;
constexpr int kStarFirst = 112;  // 112..115: stars of four brightnesses
constexpr int kPanel = 120;
constexpr int kPanelBorder = 121;
constexpr int kMenuKey = 122;
constexpr int kMenuName = 123;
constexpr int kMenuDetail = 124;
constexpr int kTagline = 125;
constexpr int kSun = 126;

constexpr int kHorizon = 96;
constexpr int kLogoScale = 6;
constexpr int kLogoTop = 12;

FileBytes MakePalette() {
    PaletteBuilder palette;
    palette.Ramp(kSkyFirst, 40, {0, 0, 6}, {10, 2, 24});
    palette.Ramp(41, kSkyLast, {10, 2, 24}, {40, 8, 36});
    // Chrome: pale sky at the top, a hard dark line at the middle, warm gold below.
    palette.Ramp(kChromeFirst, 79, {63, 63, 63}, {20, 36, 63});
    palette.Ramp(80, 81, {4, 8, 24}, {8, 12, 30});
    palette.Ramp(82, kChromeLast, {63, 40, 8}, {63, 60, 40});
    palette.Set(kOutline, {2, 0, 10});
    palette.Set(kShadow, {1, 0, 6});
    palette.Ramp(kGridFirst, kGridLast, {20, 0, 28}, {63, 10, 50});
    palette.Set(kGround, {4, 0, 10});
    palette.Ramp(kStarFirst, kStarFirst + 3, {24, 24, 32}, {63, 63, 63});
    palette.Set(kPanel, {2, 2, 12});
    palette.Set(kPanelBorder, {40, 20, 63});
    palette.Set(kMenuKey, {63, 56, 10});
    palette.Set(kMenuName, {63, 63, 63});
    palette.Set(kMenuDetail, {36, 44, 58});
    palette.Set(kTagline, {50, 40, 63});
    palette.Set(kSun, {63, 28, 20});
    return palette.Bytes();
}

void DrawSky() {
    FillRowGradient(0, kHorizon - 1, kSkyFirst, kSkyLast);
    // Stars from a fixed sequence, so the picture is the same on every build.
    std::uint32_t seed = 0x2A5D3u;
    for (int star = 0; star < 90; ++star) {
        seed = seed * 1103515245u + 12345u;
        const int x = static_cast<int>((seed >> 8) % kScreenWidth);
        seed = seed * 1103515245u + 12345u;
        const int y = static_cast<int>((seed >> 8) % (kHorizon - 30));
        SetPixel(x, y, kStarFirst + static_cast<int>((seed >> 20) % 4));
    }
    // A low sun behind the horizon, cut by it.
    for (int radius = 30; radius >= 0; --radius) DrawCircle(160, kHorizon, static_cast<float>(radius), kSun);
    FillBox(0, kHorizon, kScreenWidth - 1, kScreenHeight - 1, kGround);
}

void DrawGrid() {
    // Horizontal lines crowd towards the horizon; the others run to a vanishing point.
    for (int line = 1; line < 14; ++line) {
        const int y = kHorizon + (line * line * (kScreenHeight - kHorizon)) / 196;
        FillBox(0, y, kScreenWidth - 1, y, kGridFirst + std::min(line / 2, kGridLast - kGridFirst));
    }
    for (int ray = -12; ray <= 12; ++ray) {
        const int bottomX = 160 + ray * 40;
        for (int y = kHorizon; y < kScreenHeight; ++y) {
            const int x = 160 + (bottomX - 160) * (y - kHorizon) / (kScreenHeight - kHorizon);
            const int depth = (y - kHorizon) * (kGridLast - kGridFirst) / (kScreenHeight - kHorizon);
            SetPixel(x, y, kGridFirst + depth);
        }
    }
}

void DrawLogo() {
    constexpr std::string_view kName = "ZAVRO";
    const int left = CentredTextLeft(kName, kLogoScale);
    const int height = 8 * kLogoScale;
    DrawText(left + 4, kLogoTop + 4, kName, kShadow, kLogoScale);
    DrawOutlinedText(left, kLogoTop, kName, kChromeFirst, kOutline, kLogoScale);
    // Shade the letters row by row through the chrome ramp.
    ShadeRows(left, kLogoTop, left + TextPixelWidth(kName, kLogoScale) - 1, kLogoTop + height - 1, kChromeFirst,
              kChromeLast);
    DrawTextCentred(kLogoTop + height + 8, "a palette show in eleven scenes", kTagline);
}

void DrawMenu() {
    using Layout = TitleMenuLayout;
    FillBox(Layout::kPanelLeft, Layout::kPanelTop, Layout::kPanelRight, Layout::kPanelBottom, kPanel);
    DrawFrame(Layout::kPanelLeft, Layout::kPanelTop, Layout::kPanelRight, Layout::kPanelBottom, kPanelBorder);
    DrawText(Layout::kLeft, Layout::kTop, "Choose your sound:", kMenuName);
    int y = Layout::kFirstLineTop;
    for (const TitleMenuLine& line : kTitleMenuLines) {
        DrawText(Layout::kKeyLeft, y, line.key, kMenuKey);
        DrawText(Layout::kNameLeft, y, line.name, kMenuName);
        DrawText(Layout::kDetailLeft, y, line.detail, kMenuDetail);
        y += Layout::kLineSpacing;
    }
}

FileBytes MakePicture() {
    BeginPicture();
    DrawSky();
    DrawGrid();
    DrawLogo();
    DrawMenu();
    return TakePicture();
}

const RecipeRegistration kPicture{"ZAVRO.001", MakePicture};
const RecipeRegistration kPalette{"ZAVRO.002", MakePalette};

}  // namespace
}  // namespace zavro::data
