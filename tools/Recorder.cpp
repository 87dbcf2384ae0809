/*
 * Connects a HeadlessHost to the outputs the options ask for and runs the show through it. The
 * constructor opens each requested output and registers host callbacks only for the outputs that
 * need them: frames go to OnFrame for hashes, shots and dumps, trace events go to OnTrace, and
 * audio samples go straight to the WAV writer. Run plays the program, then reports errors and any
 * requests the run never reached, and finally finishes and commits the outputs. Every callback
 * captures this, so the recorder must not move while the host can still call it.
 */
#include "tools/Recorder.h"

#include <span>
#include <utility>

#include "driver/Program.h"
#include "host/PngWriter.h"
#include "tools/TraceJsonLines.h"

namespace zavro {

// host_ is given options_.keys, the copy already moved in; this depends on options_ being declared
// before host_ in the class.
Recorder::Recorder(RecordOptions options, DataFolder& data) : options_(std::move(options)), host_(data, options_.keys) {
    if (!options_.hashesPath.empty()) hashes_.emplace(options_.hashesPath);
    if (!options_.tracePath.empty()) trace_.emplace(options_.tracePath);
    if (options_.until) host_.StopAfterRetrace(*options_.until);
    // The frame callback is registered only when something uses frames, so a run that asks for no
    // per-frame output has none.
    if (!options_.shots.empty() || !options_.dumps.empty() || hashes_) {
        host_.SetFrameObserver([this](std::int64_t retrace, const Frame& frame) { OnFrame(retrace, frame); });
    }
    if (!options_.wavPath.empty()) {
        wav_.emplace(options_.wavPath);
        host_.AudioSink().SetListener(
            [this](const AudioFormat& format, std::int64_t firstFrame, std::span<const std::int16_t> samples) {
                wav_->Write(format, firstFrame, samples);
            });
    }
    if (trace_) {
        host_.SetTraceObserver([this](std::int64_t retrace, const TraceEvent& event) { OnTrace(retrace, event); });
    }
}

void Recorder::OnFrame(std::int64_t retrace, const Frame& frame) {
    if (hashes_) {
        // Each line pairs the retrace with a hash of the frame and the host's count of
        // video-memory changes, and each write is checked as soon as it is made.
        hashes_->Stream() << retrace << ' ' << HashText(hasher_.Hash(frame, host_.VideoMemoryChanges())) << '\n';
        hashes_->CheckWrites();
    }
    // equal_range visits every shot registered at this retrace, and each one renders the frame
    // again into the shared image_.
    for (auto [shot, end] = options_.shots.equal_range(retrace); shot != end; ++shot) {
        RenderFrame(frame, image_);
        WritePng(shot->second, image_);
    }
    for (auto [dump, end] = options_.dumps.equal_range(retrace); dump != end; ++dump) {
        WriteFrameDump(dump->second, frame);
    }
}

void Recorder::OnTrace(std::int64_t retrace, const TraceEvent& event) {
    trace_->Stream() << TraceJsonLine(retrace, event);
    trace_->CheckWrites();
}

int Recorder::Run(std::ostream& summary, std::ostream& errors) {
    const ProgramResult result = RunProgram(host_);
    // Both conditions must hold: a show that itself exits with this code, without a host stop,
    // still goes on to finish and commit as usual. The early return skips FinishRun and every
    // Commit.
    if (result.exitCode == kInterruptedExitCode && !result.hostStopReason.empty()) {
        // What was not finished is not put in place: the outputs' temporaries go with them.
        errors << "zavro-record: interrupted at retrace " << host_.RetraceCount() << "; the outputs were not finished\n";
        return kInterruptedExitCode;
    }
    host_.FinishRun();
    for (const std::string& line : host_.ErrorLines()) errors << "zavro: " << line << '\n';
    // The host's stop reason is reported only when the exit status is nonzero.
    if (!result.hostStopReason.empty() && result.exitCode != 0)
        errors << "zavro-record: " << result.hostStopReason << '\n';
    const std::int64_t lastRetrace = host_.RetraceCount();
    // An output asked for and never written is an error, so a script that checks the status
    // notices.
    bool missed = false;
    for (const auto& [option, requests] :
         {std::pair{"--shot", &options_.shots}, std::pair{"--dump", &options_.dumps}}) {
        // upper_bound picks only the requests after the last retrace. If the run ends at 700,
        // "--shot 700:x.png" was written and "--shot 701:x.png" is reported here.
        for (auto request = requests->upper_bound(lastRetrace); request != requests->end(); ++request) {
            errors << "zavro-record: the show ended at retrace " << lastRetrace << ", so " << option << ' '
                   << request->first << ':' << request->second << " was not written\n";
            missed = true;
        }
    }
    // A run without music is as long in silence, at the rate of the best device.
    if (wav_) wav_->Finish(lastRetrace, AudioFormat{44100, 2, 16});
    // The hash and trace files are committed only after the run ended without interruption and the
    // WAV file was finished.
    for (std::optional<OutputFile>* out : {&hashes_, &trace_}) {
        if (*out) (*out)->Commit();
    }
    summary << "retraces: " << lastRetrace << " exit: " << result.exitCode << '\n';
    // A missed request turns any show status, even 0 or 53, into 1.
    return missed ? 1 : result.exitCode;
}

}  // namespace zavro
