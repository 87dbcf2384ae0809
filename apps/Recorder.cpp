#include "apps/Recorder.h"

#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <utility>

#include "apps/TraceJsonLines.h"
#include "driver/Program.h"
#include "host/clips/GifWriter.h"
#include "host/clips/PaletteTimeline.h"
#include "host/clips/WebpWriter.h"
#include "host/desktop/FramePng.h"
#include "host/desktop/PngWriter.h"
#include "host/export/ApngWriter.h"
#include "host/messages/ProgramMessages.h"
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
    if (options_.until) host_.StopAfterRetrace(*options_.until, HeadlessHost::LastSound::Rendered);
    // A recording's sound is the unbroken run's to the sample, worth mixing what it leaves out.
    if (options_.from) host_.BeginAt(*options_.from, VirtualAudioSink::Unheard::Mixed);
    if (!options_.videoPath.empty()) {
        video_.emplace(options_.videoPath, VideoSettingsOf(options_));
    }
    if (!options_.gifPath.empty()) {
        clips_.emplace_back(options_.gifPath, std::make_unique<GifWriter>(options_.gifPath, options_.size));
    }
    if (!options_.webpPath.empty()) {
        clips_.emplace_back(options_.webpPath, std::make_unique<WebpWriter>(options_.webpPath, options_.size));
    }
    if (!options_.apngPath.empty()) {
        clips_.emplace_back(options_.apngPath, std::make_unique<ApngWriter>(options_.apngPath, options_.size));
    }
    if (!options_.paletteTimelinePath.empty()) timeline_.emplace(options_.paletteTimelinePath);
    if (!options_.shots.empty() || !options_.dumps.empty() || hashes_ || video_ || !clips_.empty() || timeline_) {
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
        WriteFramePng(*pictures_.emplace_back(std::make_unique<OutputFile>(shot->second)), frame, options_.size);
    }
    for (auto [dump, end] = options_.dumps.equal_range(retrace); dump != end; ++dump) {
        WriteFrameDump(*pictures_.emplace_back(std::make_unique<OutputFile>(dump->second)), frame);
    }
    for (const auto& [path, clip] : clips_) clip->AddFrame(retrace - First(), frame);
    if (timeline_) {
        // A retrace the run skipped shows the DAC before it.
        while (!timelineDacs_.empty() && static_cast<std::int64_t>(timelineDacs_.size()) < retrace - First()) {
            timelineDacs_.push_back(timelineDacs_.back());
        }
        timelineDacs_.push_back(frame.dac);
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
        Say(errors,
            "interrupted at retrace " + std::to_string(host_.RetraceCount()) + "; the outputs were not finished");
        return kInterruptedExitCode;
    }
    host_.FinishRun();
    if (progress_) progress_->Abandon();
    for (const std::string& line : host_.ErrorLines()) Say(errors, line);
    if (!result.hostStopReason.empty() && result.exitCode != 0) Say(errors, result.hostStopReason);
    const std::int64_t lastRetrace = host_.RetraceCount();
    // An output asked for and never written is an error, so a script that checks the status
    // notices; the run then puts none of its outputs in place, and what they were to replace
    // stays as it was.
    const bool missed = ReportMissedOutputs(lastRetrace, errors);
    if (!missed) {
        PutOutputsInPlace(lastRetrace);
        ReportClips(errors);
    }
    const int status = missed ? 1 : result.exitCode;
    summary << "retraces: " << lastRetrace << " exit: " << status << '\n';
    return status;
}

void Recorder::CompleteTimeline(std::int64_t lastRetrace) {
    while (!timelineDacs_.empty() && static_cast<std::int64_t>(timelineDacs_.size()) <= lastRetrace - First()) {
        timelineDacs_.push_back(timelineDacs_.back());
    }
    std::vector<TimelineScene> marks;
    for (const SceneSpan& scene : scenes_) {
        if (scene.last < First() || scene.first > lastRetrace) continue;
        marks.push_back({scene.name, std::max(scene.first, First()) - First(), scene.first >= First()});
    }
    WritePng(*timeline_, PaintPaletteTimeline(timelineDacs_, marks, options_.timelineScale));
}

void Recorder::ReportClips(std::ostream& errors) const {
    for (const auto& [path, clip] : clips_) Say(errors, path + ": " + clip->Summary());
}

bool Recorder::ReportMissedOutputs(std::int64_t lastRetrace, std::ostream& errors) const {
    const std::string ended = "the show ended at retrace " + std::to_string(lastRetrace);
    bool missed = false;
    if (lastRetrace < First()) {
        Say(errors, ended + ", before --from " + std::to_string(First()) + ", so nothing was recorded");
        missed = true;
    }
    for (const auto& [option, requests] :
         {std::pair{"--shot", &options_.shots}, std::pair{"--dump", &options_.dumps}}) {
        for (auto request = requests->upper_bound(lastRetrace); request != requests->end(); ++request) {
            Say(errors, ended + ", so " + option + ' ' + std::to_string(request->first) + ':' + request->second +
                            " was not written");
            missed = true;
        }
    }
    return missed;
}

void Recorder::PutOutputsInPlace(std::int64_t lastRetrace) {
    // Every output is complete before any of them replaces a file: one that cannot be
    // completed leaves all of them as they were. The sound goes on to the start of the retrace
    // after the last, as the video's does: the last frame is shown for a whole retrace.
    if (wav_) wav_->Complete(lastRetrace + 1, kSilentFormat);
    for (std::optional<OutputFile>* out : {&hashes_, &trace_}) {
        if (*out) (*out)->Complete();
    }
    if (video_) video_->Complete(kSilentFormat);
    for (const auto& [path, clip] : clips_) clip->Complete(lastRetrace + 1 - First());
    if (timeline_) CompleteTimeline(lastRetrace);
    if (wav_) wav_->Commit();
    for (const auto& [path, clip] : clips_) clip->Commit();
    if (timeline_) timeline_->Commit();
    for (std::optional<OutputFile>* out : {&hashes_, &trace_}) {
        if (*out) (*out)->Commit();
    }
    for (const std::unique_ptr<OutputFile>& picture : pictures_) picture->Commit();
    if (!video_) return;
    video_->Commit();
    if (progress_) {
        std::error_code error;
        const auto bytes = std::filesystem::file_size(options_.videoPath, error);
        char size[32] = "";
        if (!error) std::snprintf(size, sizeof size, " (%.1f MB)", static_cast<double>(bytes) / 1e6);
        progress_->Finish(video_->Frames(), options_.videoPath + size);
    }
}

}  // namespace zavro
