#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "apps/ExportProgress.h"
#include "apps/RecordOptions.h"
#include "host/clips/ClipWriter.h"
#include "host/director/SceneList.h"
#include "host/export/VideoWriter.h"
#include "host/headless/FrameDump.h"
#include "host/headless/HeadlessHost.h"
#include "host/headless/OutputFile.h"
#include "host/headless/WavWriter.h"

namespace zavro {

// Runs the show on the headless host and writes what the options ask for. Each output
// appears under its name once complete: shots and dumps at their retrace, the others when
// the run is over. A run that fails, or a recorder destroyed before Run has finished,
// leaves none of its unfinished files behind.
class Recorder {
public:
    // The show reads its data files from `data`, which must outlive the recorder.
    Recorder(RecordOptions options, DataFolder& data);

    // Stops the run at its next retrace once `request` turns true: status 130, and the
    // outputs not yet finished are not put in place.
    void StopWhenRequested(const std::atomic<bool>& request) { host_.StopWhenRequested(request); }

    // The scenes the palette's timeline names: those of a run with the same keys.
    void NameTimelineScenes(std::vector<SceneSpan> scenes) { scenes_ = std::move(scenes); }

    // Shows how far a video export has come on `out` (see ExportProgress): a bar when it is
    // a terminal, the closing line in any case.
    void ShowProgress(std::ostream& out, bool terminal);

    // Returns the show's exit status, or 1 when an output asked for was never reached, which
    // leaves every output of the run out of place; writes the closing line, with that
    // status, to `summary`. Throws std::runtime_error when an output cannot
    // be written.
    int Run(std::ostream& summary, std::ostream& errors);

private:
    // The first retrace the outputs hold.
    std::int64_t First() const { return options_.from.value_or(0); }
    void OnFrame(std::int64_t retrace, const Frame& frame);
    void OnTrace(std::int64_t retrace, const TraceEvent& event);
    // Says which outputs the run never reached, if any, and whether there were some.
    bool ReportMissedOutputs(std::int64_t lastRetrace, std::ostream& errors) const;
    // Completes the outputs written to the end of the run, and then puts them in place.
    void PutOutputsInPlace(std::int64_t lastRetrace);
    // Completes the palette's timeline's picture of the run up to `lastRetrace`.
    void CompleteTimeline(std::int64_t lastRetrace);
    // Says what each clip holds.
    void ReportClips(std::ostream& errors) const;

    RecordOptions options_;
    HeadlessHost host_;
    std::optional<OutputFile> hashes_;
    std::optional<OutputFile> trace_;
    // The shots and dumps written so far, put in place with the other outputs at the run's end.
    std::vector<std::unique_ptr<OutputFile>> pictures_;
    std::optional<WavWriter> wav_;
    std::optional<VideoWriter> video_;
    // The clips asked for, each with the option that named it.
    std::vector<std::pair<std::string, std::unique_ptr<ClipWriter>>> clips_;
    // The palette's timeline: its file, and the DAC of every retrace so far.
    std::optional<OutputFile> timeline_;
    std::vector<std::array<std::uint8_t, kDacSize>> timelineDacs_;
    std::vector<SceneSpan> scenes_;
    std::optional<ExportProgress> progress_;
    FrameHasher hasher_;
};

}  // namespace zavro
