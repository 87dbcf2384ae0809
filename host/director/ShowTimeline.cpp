/*
 * Answers the director's cut's questions about the scene list it holds: where a move lands, which
 * retrace a named moment means, and how a position reads in words. Moves stay between 0 and the
 * last scene's last retrace, and error messages name the keys the list was made with.
 */
#include "host/director/ShowTimeline.h"

#include <algorithm>
#include <stdexcept>

#include "host/director/ShowTime.h"

namespace zavro {

std::int64_t ShowTimeline::TargetOf(DirectorMove move, std::int64_t position, bool paused) const {
    const std::int64_t step = paused ? 1 : kPlayingMove;
    const auto within = [this](std::int64_t retrace) { return std::clamp<std::int64_t>(retrace, 0, LastRetrace()); };
    switch (move) {
        case DirectorMove::Forward: return within(position + step);
        case DirectorMove::Back: return within(position - step);
        // Iterator algorithms, not ranges: the browser's standard library has no ranges::find_if.
        case DirectorMove::NextScene: {
            const auto next =
                std::find_if(scenes_.begin(), scenes_.end(), [&](const SceneSpan& s) { return s.first > position; });
            // Inside the last scene there is no next one, so the position stays.
            return next != scenes_.end() ? next->first : position;
        }
        case DirectorMove::PreviousScene: {
            const auto before =
                std::find_if(scenes_.rbegin(), scenes_.rend(), [&](const SceneSpan& s) { return s.first < position; });
            return before != scenes_.rend() ? before->first : 0;
        }
        case DirectorMove::ToStart: return 0;
        case DirectorMove::Slower:
        case DirectorMove::Faster: return position;
    }
    // Reached only for a value outside the enumerators.
    return position;
}

std::int64_t ShowTimeline::RetraceOf(const ShowMoment& moment, std::string_view option, SceneEdge edge) const {
    if (moment.retrace) return *moment.retrace;
    if (const SceneSpan* scene = FindScene(scenes_, *moment.scene)) {
        return edge == SceneEdge::First ? scene->first : scene->last;
    }
    std::string names;
    // Joins the played scenes' names with commas, so the user sees which names would have matched.
    for (const SceneSpan& shown : scenes_) names += (names.empty() ? "" : ", ") + shown.name;
    throw std::invalid_argument(std::string(option) + ": the show plays no scene called '" + *moment.scene + "' with " +
                                keys_ + "; it plays " + (names.empty() ? "none" : names));
}

std::int64_t ShowTimeline::ShownRetraceOf(const ShowMoment& moment, std::string_view option) const {
    // A scene name stands for its first retrace here; RetraceOf passes plain retraces through
    // unchecked, so only this check bounds the result.
    const std::int64_t retrace = RetraceOf(moment, option);
    if (retrace > LastRetrace()) {
        throw std::invalid_argument(std::string(option) + ": retrace " + std::to_string(retrace) +
                                    " is past the show's end at retrace " + std::to_string(LastRetrace()) + " (" +
                                    ShowTimeText(LastRetrace()) + ") with " + keys_);
    }
    return retrace;
}

std::string ShowTimeline::Whereabouts(std::int64_t retrace) const {
    return SceneAndTime(retrace) + " (retrace " + std::to_string(retrace) + ")";
}

std::string ShowTimeline::SceneAndTime(std::int64_t retrace) const {
    const SceneSpan* scene = SceneAt(retrace);
    // Before the first scene, the text is the time alone.
    return (scene != nullptr ? scene->title + ", " : std::string()) + ShowTimeText(retrace);
}

}  // namespace zavro
