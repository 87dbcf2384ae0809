/*
 * Shows the title picture in its own palette, then blocks on the keyboard until a menu key comes
 * and turns it into a sound choice.
 */
#include "scenes/SetupScreen.h"

#include <array>
#include <string_view>

#include "video/Display.h"
#include "video/Files.h"
#include "video/Keyboard.h"
#include "video/Palette.h"

namespace zavro {
namespace {

struct DriverChoice {
    std::string_view key;
    std::int32_t offset;
};

// Where each key's driver image starts in the driver pack; "0" means no sound.
constexpr std::string_view kNoSoundKey = "0";
constexpr std::array<DriverChoice, 6> kDriverChoices = {{
    {"1", 34830},
    {"2", 45260},
    {"3", 55707},
    {"4", 23414},
    {"5", 0},
    {"6", 12278},
}};

}  // namespace

SoundChoice SetupScreen() {
    SelectGraphicsScreen();
    BlackOutDac();
    LoadPaletteToDac("ZAVRO.002");
    CloseAllFiles();
    LoadScreenImage("ZAVRO.001");

    // Empty reads and keys outside the menu are ignored and polling goes on. The loop ends only on
    // "0" or one of the six driver keys.
    for (;;) {
        std::string key;
        do {
            key = ReadKey();
        } while (key.empty());
        // DriverOffset is left at 0 here and means nothing when SoundOff is true.
        if (key == kNoSoundKey) return {.SoundOff = true};
        for (const DriverChoice& choice : kDriverChoices) {
            if (key == choice.key) return {.SoundOff = false, .DriverOffset = choice.offset};
        }
    }
}

}  // namespace zavro
