#pragma once

// The recorder's scenes: the list --scenes prints, and the scene names --from and --until
// may give, turned into retraces.

#include <ostream>
#include <vector>

#include "apps/RecordOptions.h"
#include "host/director/SceneList.h"

namespace zavro {

// Finds the scenes named by --from and --until in a first run with the options' keys and
// sets their retraces, then checks that the outputs lie between the two. Throws
// std::invalid_argument with a message for the user for a scene the run does not show, a
// --from after --until, or a shot or dump before --from.
void ResolveSceneMoments(RecordOptions& options, DataFolder& data);

// The scenes of a run with the options' keys.
std::vector<SceneSpan> RecordedScenes(const RecordOptions& options, DataFolder& data);

// One line a scene: name, first and last retrace, the times they begin, and the title.
void PrintSceneList(std::ostream& out, const std::vector<SceneSpan>& scenes);

}  // namespace zavro
