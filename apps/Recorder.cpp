#include "apps/Recorder.h"

#include <cstdio>
#include <filesystem>
#include <span>
#include <utility>

#include "apps/TraceJsonLines.h"
#include "driver/Program.h"
#include "host/desktop/FramePng.h"
#include "host/present/RetraceRender.h"

namespace zavro {
namespace {

// A run without music is as long in silence, at the rate of the best device.
constexpr AudioFormat kSilentFormat{44100, 2, 16};

}  // namespace

Recorder::Recorder(RecordOptions options, DataFolder& data) : options_(std::move(options)), host_(data, options_.keys) {
    // Shots and dumps are written at their retrace, which may be most of an export later:
    // a destination that cannot be written is told now, as for the outputs begun below.
    for (const auto* requests : {&options_.shots, &options_.dumps}) {
        for (const auto& [retrace, path] : *requests) CheckOutputFile(path);
    }
    if (!options_.hashesPath.empty()) hashes_.emplace(options_.hashesPath);
    if (!options_.tracePath.empty()) trace_.emplace(options_.tracePath);
    if (options_.until) host_.StopAfterRetrace(*options_.until);
    // A recording's sound is the unbroken run's to the sample, worth mixing what it leaves out.
    if (options_.from) host_.BeginAt(*options_.from, VirtualAudioSink::Unheard::Mixed);
    if (!options_.videoPath.empty()) {
        video_.emplace(options_.videoPath, VideoSettingsOf(options_));
    }
    if (!options_.shots.empty() || !options_.dumps.empty() || hashes_ || video_) {
        host_.SetFrameObserver([this](std::int64_t retrace, const Frame& frame) { OnFrame(retrace, frame); });
    }
    if (!options_.wavPath.empty()) wav_.emplace(options_.wavPath, First());
    if (wav_ || video_) {
        host_.AudioSink().SetListener(
            [this](const AudioFormat& format, std::int64_t firstFrame, std::span<const std::int16_t> samples) {
                if (wav_) wav_->Write(format, firstFrame, samples);
                if (video_)
                    video_->AddSound(format, firstFrame - RetraceRender::FramesDueBy(First(), format.rate), samples);
            });
    }
    if (trace_) {
        host_.SetTraceObserver([this](std::int64_t retrace, const TraceEvent& event) { OnTrace(retrace, event); });
    }
}

void Recorder::OnFrame(std::int64_t retrace, const Frame& frame) {
    if (hashes_) {
        hashes_->Stream() << retrace << ' ' << HashText(hasher_.Hash(frame, host_.VideoMemoryChanges())) << '\n';
        hashes_->CheckWrites();
    }
    for (auto [shot, end] = options_.shots.equal_range(retrace); shot != end; ++shot) {
        WriteFramePng(shot->second, frame, options_.size);
    }
    for (auto [dump, end] = options_.dumps.equal_range(retrace); dump != end; ++dump) {
        WriteFrameDump(dump->second, frame);
    }
    if (video_) {
        video_->AddFrame(retrace - First(), frame);
        if (progress_) progress_->Update(retrace - First());
    }
}

void Recorder::ShowProgress(std::ostream& out, bool terminal) {
    // Without --until, a whole show whose title screen is answered at once.
    constexpr std::int64_t kWholeShowRetraces = 20116;
    progress_.emplace(out, terminal, options_.until.value_or(kWholeShowRetraces) - First());
}

void Recorder::OnTrace(std::int64_t retrace, const TraceEvent& event) {
    trace_->Stream() << TraceJsonLine(retrace, event);
    trace_->CheckWrites();
}

int Recorder::Run(std::ostream& summary, std::ostream& errors) {
    const ProgramResult result = RunProgram(host_);
    if (result.exitCode == kInterruptedExitCode && !result.hostStopReason.empty()) {
        // What was not finished is not put in place: the outputs' temporaries go with them.
        if (progress_) progress_->Abandon();
        errors << "zavro-record: interrupted at retrace " << host_.RetraceCount()
               << "; the outputs were not finished\n";
        return kInterruptedExitCode;
    }
    host_.FinishRun();
    if (progress_) progress_->Abandon();
    for (const std::string& line : host_.ErrorLines()) errors << "zavro: " << line << '\n';
    if (!result.hostStopReason.empty() && result.exitCode != 0)
        errors << "zavro-record: " << result.hostStopReason << '\n';
    const std::int64_t lastRetrace = host_.RetraceCount();
    // An output asked for and never written is an error, so a script that checks the status
    // notices.
    bool missed = false;
    if (lastRetrace < First()) {
        errors << "zavro-record: the show ended at retrace " << lastRetrace << ", before --from " << First()
               << ", so nothing was recorded\n";
        missed = true;
    }
    for (const auto& [option, requests] :
         {std::pair{"--shot", &options_.shots}, std::pair{"--dump", &options_.dumps}}) {
        for (auto request = requests->upper_bound(lastRetrace); request != requests->end(); ++request) {
            errors << "zavro-record: the show ended at retrace " << lastRetrace << ", so " << option << ' '
                   << request->first << ':' << request->second << " was not written\n";
            missed = true;
        }
    }
    if (wav_) wav_->Finish(lastRetrace, kSilentFormat);
    for (std::optional<OutputFile>* out : {&hashes_, &trace_}) {
        if (*out) (*out)->Commit();
    }
    if (video_) {
        video_->Finish(kSilentFormat);
        if (progress_) {
            std::error_code error;
            const auto bytes = std::filesystem::file_size(options_.videoPath, error);
            char size[32] = "";
            if (!error) std::snprintf(size, sizeof size, " (%.1f MB)", static_cast<double>(bytes) / 1e6);
            progress_->Finish(video_->Frames(), "zavro-record: " + options_.videoPath + size);
        }
    }
    summary << "retraces: " << lastRetrace << " exit: " << result.exitCode << '\n';
    return missed ? 1 : result.exitCode;
}

}  // namespace zavro
