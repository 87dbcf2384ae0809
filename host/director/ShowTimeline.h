#pragma once

// The show as the director's cut moves along it: the scenes one title key plays, where each
// move goes, the moments a user names, and where the show stands, in words. Every host asks it
// instead of restating it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/director/DirectorMoves.h"
#include "host/director/SceneList.h"
#include "host/director/ShowMoment.h"

namespace zavro {

// Which end of a scene a scene's name stands for.
enum class SceneEdge { First, Last };

class ShowTimeline {
public:
    // `scenes` as ListScenes gives them for a run with keys that `keys` describes, for messages:
    // "key 1", "these keys".
    ShowTimeline(std::vector<SceneSpan> scenes, std::string keys)
        : scenes_(std::move(scenes)), keys_(std::move(keys)) {}

    const std::vector<SceneSpan>& Scenes() const { return scenes_; }
    // The show's last retrace with these keys: where every move stops.
    std::int64_t LastRetrace() const { return scenes_.empty() ? 0 : scenes_.back().last; }
    // The scene showing at `retrace`; nullptr before the first.
    const SceneSpan* SceneAt(std::int64_t retrace) const { return zavro::SceneAt(scenes_, retrace); }

    // The retrace `move` goes to from `position`, within the show: the position itself where it
    // goes nowhere, as the speed moves do.
    std::int64_t TargetOf(DirectorMove move, std::int64_t position, bool paused) const;

    // The retrace `moment` names: a retrace or time as it is, a scene's first or last retrace.
    // Throws std::invalid_argument, with a message for the user starting with `option`, for a
    // scene these keys do not play.
    std::int64_t RetraceOf(const ShowMoment& moment, std::string_view option, SceneEdge edge = SceneEdge::First) const;

    // As RetraceOf, for a moment the director's cut is to show: refused too past the show's
    // last retrace, which the message names.
    std::int64_t ShownRetraceOf(const ShowMoment& moment, std::string_view option) const;

    // Where the show stands at `retrace`: "Chomping disc, 1:25.23 (retrace 5966)".
    std::string Whereabouts(std::int64_t retrace) const;
    // The same without the retrace, as a listener hears a position: "Chomping disc, 1:25.23".
    std::string SceneAndTime(std::int64_t retrace) const;

private:
    std::vector<SceneSpan> scenes_;
    std::string keys_;
};

}  // namespace zavro
