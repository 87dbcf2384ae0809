#pragma once

// Everything of the music that lasts a run of the show: whether music plays, the loaded
// module's header, the far heap's size and the kit that plays. One SoundState is made for
// each run and thrown away with it.

#include <cstdint>

#include "sound/FarHeap.h"
#include "sound/ModuleHeader.h"
#include "sound/ModulePlayerKit.h"
#include "video/RunScoped.h"

namespace zavro {

class SoundKitBackend;

class SoundState : public RunScoped<SoundState> {
public:
    // Set once music plays; never cleared.
    bool MusicOn = false;
    ModuleHeaderRecord ModuleHeader{};
    std::int32_t farHeapSize = kFarHeapAtStart;

    ModulePlayerKit player;
    // A stand-in for the player behind the Snd operations, for a test that needs a code no
    // real device gives.
    SoundKitBackend* standIn = nullptr;
};

// The sound state of the run in progress.
inline SoundState& TheSound() { return SoundState::Current(); }

}  // namespace zavro
