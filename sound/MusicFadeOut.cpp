/*
 * Lowers the music volume one step every two retraces, then shuts the kit down in order: music,
 * output, module and driver last.
 */
#include "sound/Music.h"
#include "sound/SoundKit.h"
#include "video/Palette.h"

namespace zavro {

void MusicFadeOut() {
    for (int volume = 63; volume >= 1; --volume) {
        SndSetMusicVolume(static_cast<std::uint8_t>(volume));
        WaitRetrace();
        WaitRetrace();
    }
}

void MusicStopSequence() {
    MusicFadeOut();
    SndStopMusic();
    SndStopOutput();
    SndFreeModule();
    SndUnloadDriver();
}

}  // namespace zavro
