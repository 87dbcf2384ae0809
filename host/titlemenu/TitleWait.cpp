#include "host/titlemenu/TitleWait.h"

#include <string>
#include <string_view>
#include <variant>

namespace zavro {
namespace {

// The step of the show that shows the title picture and waits for its key.
constexpr std::string_view kTitleScene = "SetupScreen";

// The scene an event says has started; empty for other events.
std::string_view SceneStarted(const TraceEvent& event) {
    if (event.event != "scene") return {};
    for (const TraceField& field : event.fields) {
        if (field.name != "name") continue;
        if (const auto* name = std::get_if<std::string>(&field.value)) return *name;
    }
    return {};
}

}  // namespace

bool TitleWait::Traced(const TraceEvent& event) {
    const std::string_view scene = SceneStarted(event);
    if (scene.empty()) return false;
    atTitle_ = scene == kTitleScene;
    const bool ended = waiting_ && !atTitle_;
    if (!atTitle_) waiting_ = false;
    return ended;
}

bool TitleWait::IdledForKey() {
    if (!atTitle_ || waiting_) return false;
    waiting_ = true;
    return true;
}

}  // namespace zavro
