#include "host/window/capture/WindowRecording.h"

#include <exception>
#include <string>
#include <utility>

#include "host/desktop/PicturesFolder.h"
#include "host/headless/OutputFile.h"
#include "host/messages/ProgramMessages.h"
#include "host/present/RetraceRender.h"
#include "host/window/capture/AwaitAll.h"

namespace zavro {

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
        shownIndex_.reset();
        handedChanges_.reset();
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
        if (shownIndex_) lastIndex = *shownIndex_ + shownSlowdown_ - 1;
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
    // A quarter of the time for the encoders to catch up, which an encoder that kept up does
    // with time to spare; on a busy machine they may not, and complete their files with what
    // they have in the rest: finishing a file takes time of its own there.
    const auto now = std::chrono::steady_clock::now();
    AwaitComplete(now + (deadline - now) / 4);
    for (const std::unique_ptr<VideoRecording>& recording : ending_) {
        if (!recording->Stopped()) recording->Hurry();
    }
    AwaitComplete(deadline);
    for (const std::unique_ptr<VideoRecording>& recording : ending_) {
        if (recording->Stopped()) continue;
        Say(messages_,
            "the recording to " + recording->Path().string() + " could not be completed in time and is lost");
        RemoveUnfinished(recording->Path());
    }
}

void WindowRecording::AwaitComplete(std::chrono::steady_clock::time_point deadline) const {
    AwaitAll(ending_, deadline, [](const VideoRecording& recording) { return recording.Stopped(); });
}

void WindowRecording::LetGoOfComplete() {
    std::erase_if(ending_, [](const std::unique_ptr<VideoRecording>& recording) { return recording->Stopped(); });
}

void WindowRecording::AtRetrace(const ShownRetrace& shown, const FrameSource& display) {
    const std::lock_guard lock(mutex_);
    if (!current_) return;
    if (!shownIndex_ || shown.afterCut) {
        // The recording's first retrace, or the first after a cut: it follows the last one
        // shown, which lasted its own time, and the sound starts again with it.
        shownIndex_ = shownIndex_ ? *shownIndex_ + shownSlowdown_ : 0;
        soundStartsAgain_ = true;
    } else if (shown.retrace > shownRetrace_) {
        // Retraces the show passed without handing over were on the screen all the same.
        shownIndex_ = *shownIndex_ + (shown.retrace - shownRetrace_) * shown.slowdown;
    } else {
        return;
    }
    shownRetrace_ = shown.retrace;
    shownSlowdown_ = shown.slowdown;
    // One picture per retrace at most, and only a changed one: the video repeats the last.
    const std::uint64_t changes = display.DisplayChangeCount();
    if (changes == handedChanges_) return;
    // A picture left out is tried again at the next retrace.
    if (!current_->AddFrame(*shownIndex_, display)) return;
    handedChanges_ = changes;
}

void WindowRecording::SoundRendered(const AudioFormat& format, std::int64_t, std::span<const std::int16_t> samples) {
    const std::lock_guard lock(mutex_);
    // Sound before the video's first retrace is no part of it.
    if (!current_ || !shownIndex_) return;
    const auto channels = static_cast<std::size_t>(format.channels);
    const auto frames = static_cast<std::int64_t>(samples.size() / channels);
    std::int64_t early = 0;
    if (soundStartsAgain_) {
        soundStartsAgain_ = false;
        // The block that follows a start or a cut may reach back before the retrace shown;
        // the sound starts where its picture does.
        soundAt_ = RetraceRender::FramesDueBy(*shownIndex_, format.rate);
        const std::int64_t due = RetraceRender::FramesDueBy(*shownIndex_ + shownSlowdown_, format.rate) - soundAt_;
        early = std::max<std::int64_t>(frames - due, 0);
    }
    if (early == frames) return;
    current_->AddSound(format, soundAt_, samples.subspan(static_cast<std::size_t>(early) * channels));
    soundAt_ += frames - early;
}

}  // namespace zavro
