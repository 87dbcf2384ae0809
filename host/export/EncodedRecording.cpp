#include "host/export/EncodedRecording.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <utility>

#include "host/desktop/StopSignals.h"
#include "host/messages/ProgramMessages.h"
#include "port/Host.h"

namespace zavro {
namespace {

// How much less the encoder matters than the show and the window when the machine is short
// of time: a video a little behind costs nothing, a show that stutters does.
constexpr int kEncoderNiceness = 10;

// The encoder's threads start from this one and take its priority, so the whole encoder gives
// way. Returns why it could not, or nothing.
std::string LowerThisThreadsPriority() {
    // On Linux the niceness belongs to each thread, and the thread's own id names it.
    const auto thread = static_cast<id_t>(gettid());
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, thread);
    if (errno == 0 && setpriority(PRIO_PROCESS, thread, current + kEncoderNiceness) == 0) return {};
    return std::strerror(errno);
}

std::string Seconds(std::int64_t frames) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(frames) / static_cast<double>(kRetracesPerSecond));
    return text;
}

}  // namespace

EncodedRecording::EncodedRecording(std::filesystem::path path, const VideoSettings& settings, std::ostream& messages,
                                   Capacity capacity)
    : path_(std::move(path)), messages_(messages), capacity_(capacity) {
    freeFrames_.reserve(capacity.frames);
    for (std::size_t i = 0; i < capacity.frames; ++i) freeFrames_.push_back(std::make_unique<Frame>());
    freeSound_.reserve(capacity.soundBlocks);
    thread_ = StartThreadWithoutStopSignals([this, settings] { Encode(settings); });
}

EncodedRecording::~EncodedRecording() {
    {
        const std::lock_guard lock(mutex_);
        ended_ = true;
    }
    queued_.notify_one();
    thread_.join();
}

bool EncodedRecording::AddFrame(std::int64_t index, const FrameSource& display) {
    {
        const std::lock_guard lock(mutex_);
        if (ended_ || stopped_.load()) return false;
        if (freeFrames_.empty() || FarBehind(index)) {
            ++framesLeftOut_;
            return false;
        }
        // The encoder's thread takes the lock only to take or give back an item, so copying
        // the picture under it holds neither side up.
        std::unique_ptr<Frame> frame = std::move(freeFrames_.back());
        freeFrames_.pop_back();
        display.CaptureFrame(*frame);
        queue_.push_back(Item{index, std::move(frame), {}, {}});
    }
    queued_.notify_one();
    return true;
}

bool EncodedRecording::AddSound(const AudioFormat& format, std::int64_t firstFrame,
                                std::span<const std::int16_t> samples) {
    {
        const std::lock_guard lock(mutex_);
        if (ended_ || stopped_.load()) return false;
        if (soundBlocks_ == capacity_.soundBlocks) {
            ++soundLeftOut_;
            return false;
        }
        ++soundBlocks_;
        std::vector<std::int16_t> block;
        if (!freeSound_.empty()) {
            block = std::move(freeSound_.back());
            freeSound_.pop_back();
        }
        block.assign(samples.begin(), samples.end());
        queue_.push_back(Item{firstFrame, nullptr, format, std::move(block)});
    }
    queued_.notify_one();
    return true;
}

void EncodedRecording::End(std::int64_t lastIndex) {
    {
        const std::lock_guard lock(mutex_);
        if (ended_) return;
        ended_ = true;
        lastIndex_ = lastIndex;
    }
    queued_.notify_one();
}

void EncodedRecording::Hurry() {
    {
        const std::lock_guard lock(mutex_);
        hurried_ = true;
    }
    queued_.notify_one();
}

bool EncodedRecording::FarBehind(std::int64_t index) const {
    const auto oldest =
        std::find_if(queue_.begin(), queue_.end(), [](const Item& item) { return item.frame != nullptr; });
    return oldest != queue_.end() && index - oldest->index > capacity_.lagRetraces;
}

bool EncodedRecording::Take(Item& item, bool havePicture) {
    std::unique_lock lock(mutex_);
    queued_.wait(lock, [this] { return !queue_.empty() || ended_ || hurried_; });
    // Hurried, the encoder still takes up to its first picture: a file with none is no video.
    if (queue_.empty() || (hurried_ && havePicture)) return false;
    item = std::move(queue_.front());
    queue_.pop_front();
    return true;
}

void EncodedRecording::Recycle(Item& item) {
    const std::lock_guard lock(mutex_);
    if (item.frame) {
        freeFrames_.push_back(std::move(item.frame));
    } else {
        freeSound_.push_back(std::move(item.samples));
        --soundBlocks_;
    }
}

void EncodedRecording::Encode(const VideoSettings& settings) {
    if (const std::string problem = LowerThisThreadsPriority(); !problem.empty()) {
        Say("the recording runs at the show's priority: " + problem);
    }
    try {
        VideoWriter writer(path_.string(), settings);
        EncodeQueued(writer);
    } catch (const std::exception& error) {
        Say("recording stopped: " + std::string(error.what()));
    }
    const std::lock_guard lock(mutex_);
    stopped_.store(true);
}

void EncodedRecording::EncodeQueued(VideoWriter& writer) {
    // The picture added last, kept for its repeats up to the video's end.
    std::unique_ptr<Frame> shown;
    std::int64_t shownIndex = -1;
    for (Item item; Take(item, shown != nullptr);) {
        if (item.frame) {
            writer.AddFrame(item.index, *item.frame);
            shownIndex = item.index;
            std::swap(shown, item.frame);
            if (item.frame) Recycle(item);
        } else {
            writer.AddSound(item.format, item.index, item.samples);
            Recycle(item);
        }
        SayOnceWhenBehind();
    }
    if (!shown) {
        // The writer goes without Finish, and its unfinished file with it.
        Say("the recording ended before its first picture; no video saved");
        return;
    }
    std::int64_t lastIndex = 0;
    std::int64_t framesLeftOut = 0;
    std::int64_t soundLeftOut = 0;
    // What a hurried encoder left in the queue.
    std::int64_t framesUnencoded = 0;
    std::int64_t soundUnencoded = 0;
    {
        const std::lock_guard lock(mutex_);
        lastIndex = lastIndex_;
        framesLeftOut = framesLeftOut_;
        soundLeftOut = soundLeftOut_;
        framesUnencoded =
            std::count_if(queue_.begin(), queue_.end(), [](const Item& item) { return item.frame != nullptr; });
        soundUnencoded = static_cast<std::int64_t>(queue_.size()) - framesUnencoded;
    }
    const bool cutShort = framesUnencoded + soundUnencoded > 0;
    // Cut short, the video ends with the last picture encoded, its sound cut to match: repeats
    // of it up to the end asked for would show a picture that was not the last.
    if (lastIndex > shownIndex && !cutShort) writer.AddFrame(lastIndex, *shown);
    writer.Finish(kSilentFormat);
    std::string line = "recording saved to " + path_.string() + " (" + Seconds(writer.Frames());
    if (framesLeftOut + soundLeftOut > 0) {
        line += "; left out as the encoder fell behind: " + std::to_string(framesLeftOut) + " pictures, " +
                std::to_string(soundLeftOut) + " blocks of sound";
    }
    if (cutShort) {
        line += "; cut short to end in time: " + std::to_string(framesUnencoded) + " pictures, " +
                std::to_string(soundUnencoded) + " blocks of sound not encoded";
    }
    Say(line + ")");
}

void EncodedRecording::SayOnceWhenBehind() {
    if (saidBehind_) return;
    {
        const std::lock_guard lock(mutex_);
        if (framesLeftOut_ + soundLeftOut_ == 0) return;
    }
    saidBehind_ = true;
    Say("the recording falls behind the show; it leaves out what does not fit");
}

void EncodedRecording::Say(const std::string& line) { zavro::Say(messages_, line); }

}  // namespace zavro
