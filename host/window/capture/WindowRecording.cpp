#include "host/window/capture/WindowRecording.h"

#include <algorithm>
#include <exception>
#include <string>
#include <thread>
#include <utility>

#include "host/desktop/PicturesFolder.h"
#include "host/headless/OutputFile.h"
#include "host/messages/ProgramMessages.h"
#include "host/present/RetraceRender.h"

namespace zavro {
namespace {

// How often an end that cannot wait long looks whether the files are complete.
constexpr std::chrono::milliseconds kFinishPoll{10};

}  // namespace

WindowRecording::WindowRecording(std::ostream& messages, StartVideoRecording start, VideoRecording::Capacity capacity)
    : messages_(messages), start_(std::move(start)), capacity_(capacity) {}

WindowRecording::~WindowRecording() {
    EndCurrent();
    ending_.clear();
}

void WindowRecording::Toggle() {
    if (Recording()) {
        EndCurrent();
    } else {
        Start();
    }
}

bool WindowRecording::Recording() const {
    const std::lock_guard lock(mutex_);
    return current_ != nullptr;
}

void WindowRecording::Start() {
    LetGoOfComplete();
    try {
        // A file still being completed has no name of its own yet, but will take it.
        std::vector<std::filesystem::path> inUse;
        for (const auto& recording : ending_) inUse.push_back(recording->Path());
        const std::filesystem::path path = NewCaptureName(".mp4", inUse);
        Say(messages_, "recording to " + path.string());
        std::unique_ptr<VideoRecording> recording = start_(path, messages_, capacity_);
        const std::lock_guard lock(mutex_);
        current_ = std::move(recording);
        startRetrace_.reset();
        handedRetrace_.reset();
        handedChanges_.reset();
        seenRetrace_ = 0;
    } catch (const std::exception& error) {
        Say(messages_, "cannot record: " + std::string(error.what()));
    }
}

void WindowRecording::EndCurrent() {
    std::unique_ptr<VideoRecording> ended;
    std::int64_t lastIndex = -1;
    {
        const std::lock_guard lock(mutex_);
        ended = std::move(current_);
        if (startRetrace_) lastIndex = seenRetrace_ - *startRetrace_;
    }
    if (!ended) return;
    ended->End(lastIndex);
    ending_.push_back(std::move(ended));
}

bool WindowRecording::Poll() {
    bool stoppedByItself = false;
    {
        const std::lock_guard lock(mutex_);
        if (current_ && current_->Stopped()) {
            ending_.push_back(std::move(current_));
            stoppedByItself = true;
        }
    }
    LetGoOfComplete();
    return stoppedByItself;
}

void WindowRecording::FinishBy(std::chrono::steady_clock::time_point deadline) {
    EndCurrent();
    const auto complete = [this] {
        return std::all_of(ending_.begin(), ending_.end(),
                           [](const std::unique_ptr<VideoRecording>& recording) { return recording->Stopped(); });
    };
    while (!complete() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kFinishPoll);
    }
    for (const std::unique_ptr<VideoRecording>& recording : ending_) {
        if (recording->Stopped()) continue;
        Say(messages_,
            "the recording to " + recording->Path().string() + " could not be completed in time and is lost");
        RemoveUnfinished(recording->Path());
    }
}

void WindowRecording::LetGoOfComplete() {
    std::erase_if(ending_, [](const std::unique_ptr<VideoRecording>& recording) { return recording->Stopped(); });
}

void WindowRecording::AtRetrace(std::int64_t retrace, const FrameSource& display) {
    const std::lock_guard lock(mutex_);
    if (!current_) return;
    if (!startRetrace_) startRetrace_ = retrace;
    seenRetrace_ = std::max(seenRetrace_, retrace);
    // One picture per retrace at most, and only a changed one: the video repeats the last.
    if (handedRetrace_ && retrace <= *handedRetrace_) return;
    const std::uint64_t changes = display.DisplayChangeCount();
    if (changes == handedChanges_) return;
    // A picture left out is tried again at the next retrace.
    if (!current_->AddFrame(retrace - *startRetrace_, display)) return;
    handedRetrace_ = retrace;
    handedChanges_ = changes;
}

void WindowRecording::SoundRendered(const AudioFormat& format, std::int64_t firstFrame,
                                    std::span<const std::int16_t> samples) {
    const std::lock_guard lock(mutex_);
    // Sound before the video's first retrace is no part of it.
    if (!current_ || !startRetrace_) return;
    const std::int64_t start = RetraceRender::FramesDueBy(*startRetrace_, format.rate);
    const auto channels = static_cast<std::size_t>(format.channels);
    const auto frames = static_cast<std::int64_t>(samples.size() / channels);
    const std::int64_t early = std::clamp<std::int64_t>(start - firstFrame, 0, frames);
    if (early == frames) return;
    current_->AddSound(format, firstFrame + early - start, samples.subspan(static_cast<std::size_t>(early) * channels));
}

}  // namespace zavro
