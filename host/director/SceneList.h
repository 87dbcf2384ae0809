#pragma once

// The show's scenes as a run meets them: where each begins and ends depends on when the
// title screen's key comes, so the list is read from a quick run with the same keys.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/headless/HeadlessHost.h"
#include "port/DataFolder.h"

namespace zavro {

struct SceneSpan {
    std::string name;   // as users write it: "chomper"
    std::string title;  // as a title shows it: "Chomping disc"
    std::int64_t first = 0;
    std::int64_t last = 0;
};

// Runs the show (`show` runs it on the host it is given) headless with `keys`, unobserved
// but for its scene changes, and lists the scenes it shows, each at least one retrace long,
// in order. A run whose title screen waits for a key that never comes ends the list there.
std::vector<SceneSpan> ListScenes(const std::function<void(Host&)>& show, DataFolder& data,
                                  const std::vector<ScriptedKey>& keys);

// The scene of that name, in any case, also written as the show's routine ("ChomperScene");
// nullptr when the list has none.
const SceneSpan* FindScene(const std::vector<SceneSpan>& scenes, std::string_view name);

// The scene showing at `retrace`: the last that began at or before it.
const SceneSpan* SceneAt(const std::vector<SceneSpan>& scenes, std::int64_t retrace);

}  // namespace zavro
