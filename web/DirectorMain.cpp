// The entry points of the page's director's cut: the scene list and the moments of the show
// for a title-screen key, the replays behind seeks, and the page's commands to them.

#include <emscripten.h>

#include <exception>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "driver/Program.h"
#include "host/director/SceneList.h"
#include "host/director/ShowMoment.h"
#include "host/director/ShowTime.h"
#include "web/DirectorHost.h"
#include "web/KeptText.h"
#include "web/PageCalls.h"
#include "web/PageData.h"
#include "web/TheDirector.h"

namespace {

void RunShow(zavro::Host& host) { zavro::RunProgram(host); }

// Each key's list is read once, by a run of the whole show.
const std::vector<zavro::SceneSpan>& ScenesFor(const std::string& titleKey) {
    static std::map<std::string, std::vector<zavro::SceneSpan>> lists;
    const auto found = lists.find(titleKey);
    if (found != lists.end()) return found->second;
    const std::vector<zavro::SceneSpan> scenes = zavro::ListScenes(RunShow, zavro::PageDataFiles(), {{titleKey, {}}});
    return lists.emplace(titleKey, scenes).first->second;
}

}  // namespace

std::unique_ptr<zavro::DirectorHost>& zavro::TheDirector() {
    static std::unique_ptr<DirectorHost> host;
    return host;
}

extern "C" {

// One line a scene the show plays after `titleKey`, in order: "FIRST LAST NAME TITLE".
EMSCRIPTEN_KEEPALIVE const char* zavro_scene_list(const char* titleKey) {
    std::ostringstream out;
    try {
        for (const zavro::SceneSpan& scene : ScenesFor(titleKey)) {
            out << scene.first << ' ' << scene.last << ' ' << scene.name << ' ' << scene.title << '\n';
        }
    } catch (const std::exception& error) {
        zavro::PageReportError(std::string("the scene list failed: ") + error.what());
    }
    return zavro::KeptText(out.str());
}

// The retrace `text` names (a retrace, a show time or a scene's name) after `titleKey`, in
// digits; or why it names none.
EMSCRIPTEN_KEEPALIVE const char* zavro_director_moment(const char* titleKey, const char* text) {
    try {
        const zavro::ShowMoment moment = zavro::ParseShowMoment(text, "at");
        if (moment.retrace) return zavro::KeptText(std::to_string(*moment.retrace));
        const zavro::SceneSpan* scene = zavro::FindScene(ScenesFor(titleKey), *moment.scene);
        if (scene == nullptr) return zavro::KeptText("at: the show plays no scene called '" + *moment.scene + "'");
        return zavro::KeptText(std::to_string(scene->first));
    } catch (const std::exception& error) {
        return zavro::KeptText(error.what());
    }
}

EMSCRIPTEN_KEEPALIVE const char* zavro_show_time(double retrace) {
    return zavro::KeptText(zavro::ShowTimeText(static_cast<std::int64_t>(retrace)));
}

// Shows the show after `titleKey` from retrace `first`, paused or playing, and every retrace
// sought after; returns only when the machine fails, with status 1.
EMSCRIPTEN_KEEPALIVE int zavro_direct(const char* titleKey, double first, int paused) {
    zavro::TheDirector() = std::make_unique<zavro::DirectorHost>(zavro::PageDataFiles(), titleKey);
    zavro::TheDirector()->SetPaused(paused != 0);
    try {
        zavro::TheDirector()->Run(RunShow, static_cast<std::int64_t>(first));
    } catch (const std::exception& error) {
        zavro::PageReportError(std::string("the show stopped: ") + error.what());
    }
    return 1;
}

EMSCRIPTEN_KEEPALIVE void zavro_director_seek(double retrace) {
    zavro::TheDirector()->Seek(static_cast<std::int64_t>(retrace));
}
EMSCRIPTEN_KEEPALIVE void zavro_director_pause(int paused) { zavro::TheDirector()->SetPaused(paused != 0); }
EMSCRIPTEN_KEEPALIVE void zavro_director_slowdown(int slowdown) { zavro::TheDirector()->SetSlowdown(slowdown); }
// The hash of the frame on the page, as the recorder's --hashes writes it.
EMSCRIPTEN_KEEPALIVE const char* zavro_director_frame_hash() {
    return zavro::KeptText(zavro::TheDirector()->ShownFrameHash());
}

}  // extern "C"
