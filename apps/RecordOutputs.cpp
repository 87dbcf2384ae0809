/*
 * Lists each output path a record command line names, with the option that named it, for checks
 * before the run: the single-file options in a fixed order, then shots and dumps in retrace order.
 */
#include "apps/RecordOutputs.h"

#include <utility>

namespace zavro {

std::vector<NamedOutput> RecordOutputs(const RecordOptions& options) {
    std::vector<NamedOutput> outputs;
    for (const auto& [option, path] :
         {std::pair{"--hashes", &options.hashesPath}, std::pair{"--trace", &options.tracePath},
          std::pair{"--wav", &options.wavPath}, std::pair{"--video", &options.videoPath},
          std::pair{"--gif", &options.gifPath}, std::pair{"--webp", &options.webpPath},
          std::pair{"--apng", &options.apngPath}, std::pair{"--palette-timeline", &options.paletteTimelinePath}}) {
        // An empty path means the option was not given, so it adds no output.
        if (!path->empty()) outputs.push_back({option, *path});
    }
    for (const auto& [option, requests] : {std::pair{"--shot", &options.shots}, std::pair{"--dump", &options.dumps}}) {
        for (const auto& [retrace, path] : *requests) outputs.push_back({option, path});
    }
    return outputs;
}

}  // namespace zavro
