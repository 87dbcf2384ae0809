// The entry points of the page's director's cut: its opening for the address's key and moment,
// the replays behind seeks, and the page's commands to them.

#include <emscripten.h>

#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "driver/Program.h"
#include "host/director/DirectorMoves.h"
#include "host/director/SceneList.h"
#include "web/DirectorHost.h"
#include "web/DirectorOpening.h"
#include "web/KeptText.h"
#include "web/PageCalls.h"
#include "web/PageData.h"
#include "web/TheDirector.h"

EM_JS(void, zavro_director_scene, (double first, double last, const char* name, const char* title),
      { Module.zavroPage.director.scene({first, last, name : UTF8ToString(name), title : UTF8ToString(title)}); });
EM_JS(void, zavro_director_opened, (const char* key, double first, double end),
      { Module.zavroPage.director.opened({key : UTF8ToString(key), first, end}); });

namespace {

void RunShow(zavro::Host& host) { zavro::RunProgram(host); }

// Each key's list is read once, by a run of the whole show.
std::vector<zavro::SceneSpan> ScenesFor(const std::string& titleKey) {
    static std::map<std::string, std::vector<zavro::SceneSpan>> lists;
    const auto found = lists.find(titleKey);
    if (found != lists.end()) return found->second;
    const std::vector<zavro::SceneSpan> scenes = zavro::ListScenes(RunShow, zavro::PageDataFiles(), {{titleKey, {}}});
    return lists.emplace(titleKey, scenes).first->second;
}

std::optional<std::string> Given(const char* text) {
    return text != nullptr ? std::optional<std::string>(text) : std::nullopt;
}

// A seek's answer to the page: the retrace sought, or -1 for none.
double Sought(const std::optional<std::int64_t>& retrace) { return retrace ? static_cast<double>(*retrace) : -1; }

void TellThePage(const zavro::DirectorOpening& opening) {
    for (const std::string& error : opening.errors) zavro::PageReportError(error);
    for (const zavro::SceneSpan& scene : opening.timeline.Scenes()) {
        zavro_director_scene(static_cast<double>(scene.first), static_cast<double>(scene.last), scene.name.c_str(),
                             scene.title.c_str());
    }
    zavro_director_opened(opening.key.c_str(), static_cast<double>(opening.first),
                          static_cast<double>(opening.timeline.LastRetrace()));
}

}  // namespace

std::unique_ptr<zavro::DirectorHost>& zavro::TheDirector() {
    static std::unique_ptr<DirectorHost> host;
    return host;
}

extern "C" {

// Opens the director's cut for the address's `sound` key and `at` moment, either of them null
// when the address leaves it out: the page hears of what was wrong with them, of each scene and
// of the opening, then the show plays from there, paused, and from every retrace sought after.
// Returns only when the machine fails, with status 1.
EMSCRIPTEN_KEEPALIVE int zavro_direct(const char* sound, const char* at) {
    try {
        const zavro::DirectorOpening opening = zavro::OpenDirector(Given(sound), Given(at), ScenesFor);
        zavro::TheDirector() =
            std::make_unique<zavro::DirectorHost>(zavro::PageDataFiles(), opening.key, opening.timeline, opening.first);
        TellThePage(opening);
        zavro::TheDirector()->Run(RunShow);
    } catch (const std::exception& error) {
        zavro::PageReportError(std::string("the show stopped: ") + error.what());
    }
    return 1;
}

// The commands that seek answer with the retrace sought, or -1 when they seek none.
EMSCRIPTEN_KEEPALIVE double zavro_director_seek(double retrace) {
    return Sought(zavro::TheDirector()->Seek(static_cast<std::int64_t>(retrace)));
}
// `name` is a move as DirectorMoveNamed names it.
EMSCRIPTEN_KEEPALIVE double zavro_director_move(const char* name) {
    const std::optional<zavro::DirectorMove> move = zavro::DirectorMoveNamed(name);
    if (!move) {
        zavro::PageReportError(std::string("the director has no move called '") + name + "'");
        return -1;
    }
    return Sought(zavro::TheDirector()->Move(*move));
}
EMSCRIPTEN_KEEPALIVE double zavro_director_pause(int paused) {
    return Sought(zavro::TheDirector()->SetPaused(paused != 0));
}
EMSCRIPTEN_KEEPALIVE void zavro_director_set_slowdown(int slowdown) { zavro::TheDirector()->SetSlowdown(slowdown); }

EMSCRIPTEN_KEEPALIVE int zavro_director_slowdown() { return zavro::TheDirector()->Slowdown(); }
EMSCRIPTEN_KEEPALIVE double zavro_director_position() { return static_cast<double>(zavro::TheDirector()->Position()); }
// Where the show stands at `retrace`: "Chomping disc, 1:25.23 (retrace 5966)".
EMSCRIPTEN_KEEPALIVE const char* zavro_director_whereabouts(double retrace) {
    return zavro::KeptText(zavro::TheDirector()->Timeline().Whereabouts(static_cast<std::int64_t>(retrace)));
}
// The same as a screen reader says it: "Chomping disc, 1:25.23".
EMSCRIPTEN_KEEPALIVE const char* zavro_director_scene_and_time(double retrace) {
    return zavro::KeptText(zavro::TheDirector()->Timeline().SceneAndTime(static_cast<std::int64_t>(retrace)));
}
// The hash of the frame on the page, as the recorder's --hashes writes it.
EMSCRIPTEN_KEEPALIVE const char* zavro_director_frame_hash() {
    return zavro::KeptText(zavro::TheDirector()->ShownFrameHash());
}

}  // extern "C"
