#pragma once

#include <cstdint>

namespace zavro {

// What the title screen's key chose.
struct SoundChoice {
    // True until a key is taken, and after "0": no music.
    bool SoundOff = true;
    // Where the chosen driver image starts in the driver pack.
    std::int32_t DriverOffset = 0;
};

// The title picture with its menu; waits for the key that chooses a sound device or none.
SoundChoice SetupScreen();

}  // namespace zavro
