// A television's on-screen message floating in the static that the scene pours around it.
// The letters are left at 0, so the static shows through them; when it is blacked out they
// stand black in the grey box (146, 219). The green channel number (16) goes with the
// static, and the red bar (128) rises last.

#include "data/PictureKit.h"
#include "video/Display.h"
#include "video/Drawing.h"

namespace zavro::data {
namespace {

constexpr int kChannel = 16;
constexpr int kPanel = 146;
constexpr int kEdge = 219;
constexpr int kStandBy = 128;

void DrawMessageBox() {
    constexpr int kLeft = 40, kRight = 279, kTop = 66, kBottom = 133;
    FillBox(kLeft, kTop, kRight, kBottom, kEdge);
    FillBox(kLeft + 2, kTop + 2, kRight - 2, kBottom - 2, kPanel);
    DrawTextCentred(kTop + 12, "NO SIGNAL", 0, 3);
    DrawTextCentred(kTop + 46, "check the aerial", 0);
}

void DrawChannel() {
    DrawText(224, 12, "CH 14", kChannel, 2);
}

// A bar whose letters, like the message's, are left at 0.
void DrawStandBy() {
    constexpr int kLeft = 32, kRight = 287, kTop = 152;
    FillBox(kLeft, kTop, kRight, kTop + 23, kStandBy);
    DrawTextCentred(kTop + 4, "PLEASE STAND BY", 0, 2);
}

FileBytes MakePicture() {
    BeginPicture();
    DrawMessageBox();
    DrawChannel();
    DrawStandBy();
    return TakePicture();
}

const RecipeRegistration kPicture{"ZAVRO.014", MakePicture};

}  // namespace
}  // namespace zavro::data
