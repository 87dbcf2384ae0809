#pragma once

// A video recorded while the show plays: the show's thread hands over pictures and sound, and
// a thread of the recording's own encodes them with a VideoWriter. Between them is a queue of
// bounded size, so the show never waits for the encoder: what does not fit while the encoder
// is behind is left out, and said once. The encoder's thread says where the file went, or why
// there is none, in one line each on `messages`.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <ostream>
#include <span>
#include <thread>
#include <vector>

#include "host/VideoWriter.h"
#include "port/AudioOutput.h"
#include "port/FrameSource.h"

namespace zavro {

class VideoRecording {
public:
    // What the queue holds at most: pictures (each a Frame, some 70 kB, all made at the start)
    // and blocks of sound; and how far, in retraces, a new picture may lie ahead of the oldest
    // one waiting. The encoder codes every retrace between two pictures all the same, as a
    // repeat, so while it is behind, pictures are left out before the sound, which costs it
    // next to nothing, has to be. An encoder slower than the show on the whole falls ever
    // further behind, whatever is left out, and the file's end waits for it.
    struct Capacity {
        std::size_t frames = 0;
        std::size_t soundBlocks = 0;
        std::int64_t lagRetraces = 70;
    };
    // A second of changing pictures, and the sound of four seconds rendered a retrace at a
    // time: sound is left out only when the pictures are far behind.
    static constexpr Capacity kDefaultCapacity{70, 280, 70};

    // Starts the encoder's thread, which creates the file at `path`. Throws only when the
    // thread or the queue cannot be made; a file that cannot be written is said on `messages`
    // and stops the recording.
    VideoRecording(std::filesystem::path path, const VideoSettings& settings, std::ostream& messages,
                   Capacity capacity = kDefaultCapacity);
    // Ends the recording, if nobody did, and waits until the file is complete or gone.
    ~VideoRecording();
    VideoRecording(const VideoRecording&) = delete;
    VideoRecording& operator=(const VideoRecording&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // From one thread, the show's. The picture `display` shows from retrace `index` of the
    // video on (see VideoWriter::AddFrame), and the sound from sample `firstFrame` of the video
    // on. Returns false when it was left out: the queue is full, or the recording has ended.
    bool AddFrame(std::int64_t index, const FrameSource& display);
    bool AddSound(const AudioFormat& format, std::int64_t firstFrame, std::span<const std::int16_t> samples);

    // From any thread, once: the video ends after retrace `lastIndex` (the last picture shown
    // until then). The encoder's thread encodes what is queued and completes the file; nothing
    // is taken after this.
    void End(std::int64_t lastIndex);

    // Whether the encoder's thread is done: the file is complete, or the recording failed.
    bool Stopped() const { return stopped_.load(); }

    // The sound of a run without any, as long as the pictures.
    static constexpr AudioFormat kSilentFormat{44100, 2, 16};

private:
    struct Item {
        std::int64_t index = 0;        // of a picture, or the first sample of sound
        std::unique_ptr<Frame> frame;  // null for sound
        AudioFormat format;            // of the sound
        std::vector<std::int16_t> samples;
    };

    void Encode(const VideoSettings& settings);
    void EncodeQueued(VideoWriter& writer);
    bool Take(Item& item);
    bool FarBehind(std::int64_t index) const;
    void Recycle(Item& item);
    void SayOnceWhenBehind();
    void Say(const std::string& line);

    const std::filesystem::path path_;
    std::ostream& messages_;
    const Capacity capacity_;

    std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<Item> queue_;
    std::vector<std::unique_ptr<Frame>> freeFrames_;
    std::vector<std::vector<std::int16_t>> freeSound_;
    std::size_t soundBlocks_ = 0;  // taken from the show's side and not yet given back
    bool ended_ = false;
    std::int64_t lastIndex_ = -1;
    std::int64_t framesLeftOut_ = 0;
    std::int64_t soundLeftOut_ = 0;
    bool saidBehind_ = false;  // the encoder's thread's
    std::atomic<bool> stopped_{false};
    std::thread thread_;
};

}  // namespace zavro
