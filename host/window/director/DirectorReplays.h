#pragma once

// The director's cut on the show thread: the show runs from retrace 0, replayed unpaced and
// unheard up to the retrace sought; a seek ahead carries that run on, one behind it runs the
// show again from retrace 0, and each new run starts the DAC's trail afresh. A scene's GIF is
// made by a run of its own, unseen, between two of these.

#include <cstdint>
#include <functional>
#include <optional>

#include "host/audio/SdlAudioOutput.h"
#include "host/director/SceneList.h"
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

    // The time of day at retrace 0 of the run under way, in hundredths of a second since
    // midnight; on the show thread.
    std::int32_t StartTime() const { return startTime_; }

private:
    using Show = std::function<int(Host&)>;

    // Saves the GIF of `scene` in the pictures folder, from a run of its own, and says where it
    // went or why it did not. Returns the run's status when the user ended the program during
    // it.
    std::optional<int> SaveSceneGif(const SceneSpan& scene, const Show& show, Host& host);

    const DirectorCut& cut_;
    ShowInbox& inbox_;
    RetracePacer& pacer_;
    SdlAudioOutput& audio_;
    DacTrail& trail_;
    std::int32_t startTime_ = cut_.startTime;
};

}  // namespace zavro
