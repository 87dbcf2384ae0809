#pragma once

// All of the show's state for one run, from the program's start to its end, with one owner:
// the modelled machine, the music and what scenes hand on. Making a ShowRun is the program's
// start; destroying it stops the music's device, closes every file and detaches the display.

#include "port/Host.h"
#include "scenes/SceneState.h"
#include "sound/SoundState.h"
#include "video/Machine.h"

namespace zavro {

struct ShowRun {
    explicit ShowRun(Host& host) : machine(host) {}

    Machine machine;
    SoundState sound;
    SceneState scenes;
};

}  // namespace zavro
