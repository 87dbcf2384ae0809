#pragma once

// The director's cut on the show thread: the show runs from retrace 0, replayed unpaced and
// unheard up to the retrace sought; a seek ahead carries that run on, one behind it runs the
// show again from retrace 0, and each new run starts the DAC's trail afresh.

#include <functional>

#include "host/audio/SdlAudioOutput.h"
#include "host/window/director/DacTrail.h"
#include "host/window/director/DirectorCut.h"
#include "host/window/show/RetracePacer.h"
#include "host/window/show/ShowInbox.h"
#include "port/Host.h"

namespace zavro {

class DirectorReplays {
public:
    // All must outlive this object.
    DirectorReplays(const DirectorCut& cut, ShowInbox& inbox, RetracePacer& pacer, SdlAudioOutput& audio,
                    DacTrail& trail)
        : cut_(cut), inbox_(inbox), pacer_(pacer), audio_(audio), trail_(trail) {}

    // Runs `show` on `host` to the cut's first retrace, and again to every retrace sought
    // behind the run under way, until the user ends the program; a show that ends by itself
    // keeps its last frame on show until the next seek. Returns the status of the run the user
    // ended; throws HostStop when the user ends the program while no run is under way.
    int Run(const std::function<int(Host&)>& show, Host& host);

private:
    const DirectorCut& cut_;
    ShowInbox& inbox_;
    RetracePacer& pacer_;
    SdlAudioOutput& audio_;
    DacTrail& trail_;
};

}  // namespace zavro
