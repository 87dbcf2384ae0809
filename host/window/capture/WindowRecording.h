#pragma once

// The window's record key: a video of what plays, from the press that starts it to the press
// that stops it, as `zavro-record --video` writes one, in the user's pictures folder under the
// date and time (see PicturesFolder). The show's thread hands over each retrace's picture when
// it changed, and the sound exactly as it goes to the device. The video holds what the viewer
// saw and heard, for as long as it was on the screen: a retrace in slow motion lasts as many
// of the video's retraces as it was slowed, with its slowed sound; a seek of the director's cut
// is a cut, the new picture and its sound following at once; a pause of the show is no part
// of the video, since the show's retraces stand still while it lasts.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <span>
#include <vector>

#include "host/recording/VideoRecording.h"
#include "host/window/show/ShownRetrace.h"
#include "port/AudioOutput.h"
#include "port/FrameSource.h"

namespace zavro {

class WindowRecording {
public:
    // Where the lines go that say a recording's start, its end and what went wrong.
    // Recordings are started by `start`.
    WindowRecording(std::ostream& messages, StartVideoRecording start,
                    VideoRecording::Capacity capacity = VideoRecording::kDefaultCapacity);
    // Ends a recording under way and waits until every file is complete.
    ~WindowRecording();
    WindowRecording(const WindowRecording&) = delete;
    WindowRecording& operator=(const WindowRecording&) = delete;

    // The window's thread. Toggle starts a recording or ends the one under way; the file is
    // completed on the recording's own thread, which says so. Recording says whether one is
    // under way. Poll, called now and then, says whether a recording has stopped by itself,
    // after an error, since the last call, and lets go of the ones that are complete.
    void Toggle();
    bool Recording() const;
    bool Poll();

    // The window's thread, for an end that cannot wait long, such as the display's loss: ends
    // a recording under way and waits, until `deadline` at most, for every file to be
    // complete. An encoder still behind a quarter of the way there is hurried: its file ends with what it
    // has encoded. A file that is not complete by the deadline is said lost, and what there
    // is of it removed.
    void FinishBy(std::chrono::steady_clock::time_point deadline);

    // The show's thread. The display as the monitor shows it from `shown` on, and the sound
    // as the device plays it, `firstFrame` counted as RetraceRender counts it; the sound of a
    // retrace comes after its picture.
    void AtRetrace(const ShownRetrace& shown, const FrameSource& display);
    void SoundRendered(const AudioFormat& format, std::int64_t firstFrame, std::span<const std::int16_t> samples);

private:
    void Start();
    void EndCurrent();
    void AwaitComplete(std::chrono::steady_clock::time_point deadline) const;
    void LetGoOfComplete();

    std::ostream& messages_;
    const StartVideoRecording start_;
    const VideoRecording::Capacity capacity_;

    // Held by both threads; the show's never holds it for more than the copy of a picture.
    mutable std::mutex mutex_;
    std::unique_ptr<VideoRecording> current_;
    // The current recording's timeline, in the video's retraces: where the last retrace shown
    // begins (none before the first retrace after the key, so a recording started while paused
    // starts on resuming) and how long it lasts; the show's retrace it was; the display's
    // change count when the last picture was handed over.
    std::optional<std::int64_t> shownIndex_;
    int shownSlowdown_ = 1;
    std::int64_t shownRetrace_ = 0;
    std::optional<std::uint64_t> handedChanges_;
    // Where the next sound goes in the video, in frames at the sound's rate; and whether it
    // starts again with the retrace shown, after the recording's start or a cut.
    std::int64_t soundAt_ = 0;
    bool soundStartsAgain_ = false;

    // Ended recordings whose files are still being completed; the window's thread's.
    std::vector<std::unique_ptr<VideoRecording>> ending_;
};

}  // namespace zavro
