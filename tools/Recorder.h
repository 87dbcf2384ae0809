#pragma once

#include <fstream>
#include <optional>

#include "host/FrameDump.h"
#include "host/FrameRenderer.h"
#include "host/HeadlessHost.h"
#include "host/WavWriter.h"
#include "tools/RecordOptions.h"

namespace zavro {

// Runs the show on the headless host and writes what the options ask for.
class Recorder {
public:
    // The show reads its data files from `data`, which must outlive the recorder.
    Recorder(RecordOptions options, DataFolder& data);

    // Returns the show's exit status; writes the closing line to `summary`.
    int Run(std::ostream& summary, std::ostream& errors);

private:
    void OnFrame(std::int64_t retrace, const Frame& frame);
    void OnTrace(std::int64_t retrace, const TraceEvent& event);

    RecordOptions options_;
    HeadlessHost host_;
    std::ofstream hashes_;
    std::ofstream trace_;
    std::optional<WavWriter> wav_;
    FrameHasher hasher_;
    RgbImage image_;
};

}  // namespace zavro
