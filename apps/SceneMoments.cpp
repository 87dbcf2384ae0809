/*
 * Turns the scene names given for --from and --until into retraces by running the show once with
 * the options' keys, then checks that the range and every shot and dump fit together. The same
 * first run also yields the scene list that PrintSceneList lays out in columns.
 */
#include "apps/SceneMoments.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#include "driver/Program.h"
#include "host/director/ShowTime.h"
#include "host/director/ShowTimeline.h"

namespace zavro {
namespace {

// Discards the program's result: this first run is made only for the scenes it shows.
void RunShow(Host& host) { RunProgram(host); }

}  // namespace

void ResolveSceneMoments(RecordOptions& options, DataFolder& data) {
    if (options.fromScene || options.untilScene) {
        const ShowTimeline timeline(RecordedScenes(options, data), "these keys");
        if (options.fromScene) {
            options.from = timeline.RetraceOf({.retrace = {}, .scene = options.fromScene}, "--from", SceneEdge::First);
        }
        if (options.untilScene) {
            options.until =
                timeline.RetraceOf({.retrace = {}, .scene = options.untilScene}, "--until", SceneEdge::Last);
        }
    }
    // Only a start can be after --until or after a shot or dump, so without one there is nothing
    // to check.
    if (!options.from) return;
    const std::int64_t from = *options.from;
    if (options.until && *options.until < from) {
        throw std::invalid_argument("--from " + std::to_string(from) + " is after --until " +
                                    std::to_string(*options.until));
    }
    for (const auto& [option, requests] : {std::pair{"--shot", &options.shots}, std::pair{"--dump", &options.dumps}}) {
        // Multimaps keep their keys sorted, so only the earliest request needs checking: with
        // --from 100 and shots at 50 and 200, the one at 50 is rejected.
        if (!requests->empty() && requests->begin()->first < from) {
            throw std::invalid_argument(std::string(option) + " " + std::to_string(requests->begin()->first) +
                                        " is before --from " + std::to_string(from));
        }
    }
}

std::vector<SceneSpan> RecordedScenes(const RecordOptions& options, DataFolder& data) {
    return ListScenes(RunShow, data, options.keys);
}

void PrintSceneList(std::ostream& out, const std::vector<SceneSpan>& scenes) {
    out << "scene        first    last     from       to  title\n";
    for (const SceneSpan& scene : scenes) {
        // Room for the fixed columns and a long title; snprintf cuts off a longer line rather than
        // writing past the buffer.
        char line[160];
        std::snprintf(line, sizeof line, "%-9s %8lld %7lld %8s %8s  %s\n", scene.name.c_str(),
                      static_cast<long long>(scene.first), static_cast<long long>(scene.last),
                      ShowTimeText(scene.first).c_str(), ShowTimeText(scene.last).c_str(), scene.title.c_str());
        out << line;
    }
}

}  // namespace zavro
