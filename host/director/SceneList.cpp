/*
 * Lists the scenes a headless run of the show plays and looks them up. ListScenes watches the
 * run's trace for scene events and maps each routine through a fixed table to a user name and
 * title. It ends each span where the next begins or where the run ends, and FindScene and SceneAt
 * search the resulting list.
 */
#include "host/director/SceneList.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>

namespace zavro {
namespace {

// Ties a scene event's routine to the name users type and the title messages show.
struct SceneNames {
    std::string_view routine;  // the show's own, in its trace
    std::string_view name;
    std::string_view title;
};

constexpr std::array kSceneNames{
    SceneNames{"WarningScreen", "warning", "Warning screen"},
    SceneNames{"CaptureGlyphs", "glyphs", "Character set"},
    SceneNames{"SetupScreen", "setup", "Title screen"},
    SceneNames{"StartMusic", "music", "Music start"},
    SceneNames{"RevealScene", "reveal", "Palette reveal"},
    SceneNames{"WipeScene", "wipe", "Highlights and row wipe"},
    SceneNames{"ChomperScene", "chomper", "Chomping disc"},
    SceneNames{"ScrollerScene", "scroller", "Sine scroller"},
    SceneNames{"BallScene", "ball", "Bouncing ball"},
    SceneNames{"CounterScene", "counter", "Counter and clock"},
    SceneNames{"DotsScene", "dots", "Random dots"},
    SceneNames{"NoiseScene", "noise", "Noise fill"},
    SceneNames{"FractalScene", "fractal", "Fractal and palette cycling"},
    SceneNames{"FakeCrashScene", "crash", "Fake crash"},
    SceneNames{"EndTextScene", "end", "Closing text"},
};

// Equal ignoring case and only at equal length, so "chomp" does not match "chomper"; the unsigned
// char cast keeps std::tolower defined for any byte.
bool SameLetters(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

const SceneNames* NamesOfRoutine(std::string_view routine) {
    const auto found = std::find_if(kSceneNames.begin(), kSceneNames.end(),
                                    [routine](const SceneNames& names) { return names.routine == routine; });
    return found != kSceneNames.end() ? &*found : nullptr;
}

}  // namespace

std::vector<SceneSpan> ListScenes(const std::function<void(Host&)>& show, DataFolder& data,
                                  const std::vector<ScriptedKey>& keys) {
    HeadlessHost host(data, keys);
    std::vector<SceneSpan> scenes;
    host.SetTraceObserver([&scenes](std::int64_t retrace, const TraceEvent& event) {
        // A span starts only for a scene event whose first field is a string naming a routine in
        // the table.
        if (event.event != "scene" || event.fields.empty()) return;
        const auto* routine = std::get_if<std::string>(&event.fields.front().value);
        const SceneNames* names = routine != nullptr ? NamesOfRoutine(*routine) : nullptr;
        if (names == nullptr) return;
        // A new scene ends the one before on the previous retrace: a scene at 500 makes its
        // predecessor end at 499.
        if (!scenes.empty()) scenes.back().last = retrace - 1;
        scenes.push_back({std::string(names->name), std::string(names->title), retrace, retrace});
    });
    show(host);
    if (!scenes.empty()) scenes.back().last = host.RetraceCount();
    // Two scene events on one retrace leave the earlier span with last below first, such as 500 to
    // 499; dropping it keeps every span at least one retrace long.
    std::erase_if(scenes, [](const SceneSpan& scene) { return scene.last < scene.first; });
    return scenes;
}

const SceneSpan* FindScene(const std::vector<SceneSpan>& scenes, std::string_view name) {
    for (const SceneNames& names : kSceneNames) {
        // The first table row matching the word decides; if the run never showed that scene, the
        // result is nullptr.
        if (!SameLetters(name, names.name) && !SameLetters(name, names.routine)) continue;
        const auto found = std::find_if(scenes.begin(), scenes.end(),
                                        [&names](const SceneSpan& scene) { return scene.name == names.name; });
        return found != scenes.end() ? &*found : nullptr;
    }
    return nullptr;
}

const SceneSpan* SceneAt(const std::vector<SceneSpan>& scenes, std::int64_t retrace) {
    // Needs scenes ordered by first; the span just before the first one starting after retrace is
    // the one showing.
    const auto after = std::upper_bound(scenes.begin(), scenes.end(), retrace,
                                        [](std::int64_t at, const SceneSpan& scene) { return at < scene.first; });
    return after != scenes.begin() ? &*std::prev(after) : nullptr;
}

}  // namespace zavro
