#pragma once

// How the page's director's cut opens: the title-screen key of its address, the show's timeline
// after that key, and the retrace its `at` names. A wrong key or moment is no reason to show
// nothing: it is reported, and the cut opens with key 1 or at the start.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/director/SceneList.h"
#include "host/director/ShowTimeline.h"

namespace zavro {

// The key the address leaves out: the first sound device.
inline constexpr const char* kDefaultTitleKey = "1";

struct DirectorOpening {
    std::string key;
    ShowTimeline timeline;
    std::int64_t first = 0;
    // What was wrong with the address, a line each for the user.
    std::vector<std::string> errors;
};

// The scenes a run with title-screen key `key` shows; throws std::exception when it cannot say.
using SceneLister = std::function<std::vector<SceneSpan>(const std::string& key)>;

// The opening for the address's `sound` and `at`, either of them missing.
DirectorOpening OpenDirector(const std::optional<std::string>& sound, const std::optional<std::string>& at,
                             const SceneLister& scenesFor);

}  // namespace zavro
