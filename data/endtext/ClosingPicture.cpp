// The closing picture: credits and greetings, lit four colours at a time: the greetings in
// green (16), the labels in grey (146), the name and the credits in white (219), and last
// the thanks in red (128).

#include <array>
#include <string_view>

#include "data/PictureKit.h"
#include "video/Display.h"
#include "video/Drawing.h"

namespace zavro::data {
namespace {

constexpr int kGreen = 16;
constexpr int kGrey = 146;
constexpr int kWhite = 219;
constexpr int kRed = 128;

struct Credit {
    std::string_view role, what;
};

constexpr std::array<Credit, 4> kCredits = {{
    {"code", "one routine per scene"},
    {"pictures", "boxes, circles, letters"},
    {"music", "a tracker module"},
    {"timing", "70 retraces a second"},
}};

constexpr std::array<std::string_view, 3> kGreetings = {
    "everyone still waiting for the retrace",
    "all who ever rotated a palette",
    "demo crews of every decade",
};

void DrawTitle() {
    DrawShadowedText(CentredTextLeft("ZAVRO", 5), 6, "ZAVRO", kWhite, kGrey, 5, 3);
    FillBox(24, 54, 295, 54, kGreen);
}

void DrawCredits() {
    int y = 62;
    for (const Credit& credit : kCredits) {
        DrawText(40, y, credit.role, kGrey);
        DrawText(120, y, credit.what, kWhite);
        y += 11;
    }
}

void DrawGreetings() {
    DrawTextCentred(110, "greetings to", kGrey);
    int y = 123;
    for (const std::string_view line : kGreetings) {
        DrawTextCentred(y, line, kGreen);
        y += 11;
    }
    FillBox(24, 160, 295, 160, kGreen);
}

FileBytes MakePicture() {
    BeginPicture();
    DrawTitle();
    DrawCredits();
    DrawGreetings();
    DrawTextCentred(172, "THANKS FOR WATCHING", kRed, 2);
    return TakePicture();
}

const RecipeRegistration kPicture{"ZAVRO.018", MakePicture};

}  // namespace
}  // namespace zavro::data
