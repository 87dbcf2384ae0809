/*
 * Builds the opening from the address: a sound key outside 0 to 6 falls back to the default key,
 * the lister gives that key's scenes, and `at` becomes a retrace on the timeline. Each failure
 * becomes an error line instead of an exception, so the cut always opens.
 */
#include "web/DirectorOpening.h"

#include <exception>
#include <stdexcept>

#include "host/director/ShowMoment.h"

namespace zavro {
namespace {

// The title screen's keys: 0 for silence, 1 to 6 for a sound device.
bool IsTitleKey(const std::string& text) { return text.size() == 1 && text[0] >= '0' && text[0] <= '6'; }

}  // namespace

DirectorOpening OpenDirector(const std::optional<std::string>& sound, const std::optional<std::string>& at,
                             const SceneLister& scenesFor) {
    std::vector<std::string> errors;
    std::string key = kDefaultTitleKey;
    if (sound && IsTitleKey(*sound)) {
        key = *sound;
    } else if (sound) {
        errors.push_back("sound: '" + *sound + "' is not a key from 0 to 6");
    }
    std::vector<SceneSpan> scenes;
    // A failing lister leaves the scene list empty, and the timeline is built from it anyway.
    try {
        scenes = scenesFor(key);
    } catch (const std::exception& error) {
        errors.push_back(std::string("the scene list failed: ") + error.what());
    }
    DirectorOpening opening{key, ShowTimeline(std::move(scenes), "key " + key), 0, std::move(errors)};
    if (!at) return opening;
    try {
        // A moment that fails to parse or place leaves first at 0.
        opening.first = opening.timeline.ShownRetraceOf(ParseShowMoment(*at, "at"), "at");
    } catch (const std::invalid_argument& error) {
        opening.errors.emplace_back(error.what());
    }
    return opening;
}

}  // namespace zavro
