#include "tools/Recorder.h"

#include <stdexcept>

#include "driver/Program.h"
#include "host/PngWriter.h"
#include "tools/TraceJsonLines.h"

namespace zavro {
namespace {

std::ofstream OpenOutput(const std::string& path) {
    std::ofstream out;
    if (path.empty()) return out;
    out.open(path, std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + path);
    return out;
}

}  // namespace

Recorder::Recorder(RecordOptions options, DataFolder& data)
    : options_(std::move(options)),
      host_(data, options_.keys),
      hashes_(OpenOutput(options_.hashesPath)),
      trace_(OpenOutput(options_.tracePath)) {
    if (options_.until) host_.StopAfterRetrace(*options_.until);
    if (!options_.shots.empty() || !options_.dumps.empty() || hashes_.is_open()) {
        host_.SetFrameObserver([this](std::int64_t retrace, const Frame& frame) { OnFrame(retrace, frame); });
    }
    if (!options_.wavPath.empty()) {
        wav_.emplace(options_.wavPath);
        host_.AudioSink().SetListener([this](const AudioFormat& format, std::int64_t firstFrame,
                                             std::span<const std::int16_t> samples) {
            wav_->Write(format, firstFrame, samples);
        });
    }
    if (trace_.is_open()) {
        host_.SetTraceObserver([this](std::int64_t retrace, const TraceEvent& event) { OnTrace(retrace, event); });
    }
}

void Recorder::OnFrame(std::int64_t retrace, const Frame& frame) {
    if (hashes_.is_open()) {
        hashes_ << retrace << ' ' << HashText(hasher_.Hash(frame, host_.VideoMemoryChanges())) << '\n';
    }
    for (auto [shot, end] = options_.shots.equal_range(retrace); shot != end; ++shot) {
        RenderFrame(frame, image_);
        WritePng(shot->second, image_);
    }
    for (auto [dump, end] = options_.dumps.equal_range(retrace); dump != end; ++dump) {
        WriteFrameDump(dump->second, frame);
    }
}

void Recorder::OnTrace(std::int64_t retrace, const TraceEvent& event) { trace_ << TraceJsonLine(retrace, event); }

int Recorder::Run(std::ostream& summary, std::ostream& errors) {
    const ProgramResult result = RunProgram(host_);
    host_.FinishRun();
    for (const std::string& line : host_.ErrorLines()) errors << "zavro: " << line << '\n';
    if (!result.hostStopReason.empty() && result.exitCode != 0) errors << "zavro-record: " << result.hostStopReason << '\n';
    const std::int64_t lastRetrace = host_.RetraceCount();
    for (const auto& [option, requests] : {std::pair{"--shot", &options_.shots}, std::pair{"--dump", &options_.dumps}}) {
        for (auto request = requests->upper_bound(lastRetrace); request != requests->end(); ++request) {
            errors << "zavro-record: the show ended at retrace " << lastRetrace << ", so " << option << ' '
                   << request->first << ':' << request->second << " was not written\n";
        }
    }
    for (std::ofstream* out : {&hashes_, &trace_}) {
        if (out->is_open() && !out->flush()) throw std::runtime_error("cannot finish writing the recording");
    }
    // A run without music is as long in silence, at the rate of the best device.
    if (wav_) wav_->Finish(lastRetrace, AudioFormat{44100, 2, 16});
    summary << "retraces: " << lastRetrace << " exit: " << result.exitCode << '\n';
    return result.exitCode;
}

}  // namespace zavro
