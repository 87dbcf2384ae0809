#include "host/window/director/WindowDirector.h"

#include <string>

#include "host/director/Replay.h"

namespace zavro {

WindowDirector::WindowDirector(const DirectorCut& cut, ShowInbox& inbox, RetracePacer& pacer, SdlAudioOutput& audio,
                               WindowCommands& commands)
    : trail_(kHistoryRetraces),
      replays_(cut, inbox, pacer, audio, trail_),
      palette_(trail_),
      controls_(cut, inbox, pacer, commands, palette_) {
    // The trail keeps what the strip of the frame sought and those after it show.
    pacer.SetReplayObserver([this](const Replay& run, const FrameSource& display) {
        if (run.KeepsDac()) trail_.Record(display);
    });
    // The director's cut starts held at its first retrace.
    commands.StartPaused();
    commands.SayWhereabouts([this] { return controls_.Whereabouts(); });
}

}  // namespace zavro
