#pragma once

// A video recorded while the show plays, encoded here: the show's thread hands over pictures
// and sound, and a thread of the recording's own encodes them with a VideoWriter. Between
// them is a queue of bounded size, so the show never waits for the encoder: what does not fit
// while the encoder is behind is left out, and said once. The encoder's thread says where the
// file went, or why there is none, in one line each on `messages`.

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

#include "host/export/VideoWriter.h"
#include "host/recording/VideoRecording.h"
#include "port/AudioOutput.h"
#include "port/FrameSource.h"

namespace zavro {

class EncodedRecording final : public VideoRecording {
public:
    // Starts the encoder's thread, which creates the file at `path`. Throws only when the
    // thread or the queue cannot be made; a file that cannot be written is said on `messages`
    // and stops the recording.
    EncodedRecording(std::filesystem::path path, const VideoSettings& settings, std::ostream& messages,
                     Capacity capacity = kDefaultCapacity);
    // Ends the recording, if nobody did, and waits until the file is complete or gone.
    ~EncodedRecording() override;
    EncodedRecording(const EncodedRecording&) = delete;
    EncodedRecording& operator=(const EncodedRecording&) = delete;

    const std::filesystem::path& Path() const override { return path_; }
    bool AddFrame(std::int64_t index, const FrameSource& display) override;
    bool AddSound(const AudioFormat& format, std::int64_t firstFrame, std::span<const std::int16_t> samples) override;
    void End(std::int64_t lastIndex) override;
    void Hurry() override;
    bool Stopped() const override { return stopped_.load(); }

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
    bool Take(Item& item, bool havePicture);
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
    bool hurried_ = false;
    std::int64_t lastIndex_ = -1;
    std::int64_t framesLeftOut_ = 0;
    std::int64_t soundLeftOut_ = 0;
    bool saidBehind_ = false;  // the encoder's thread's
    std::atomic<bool> stopped_{false};
    std::thread thread_;
};

}  // namespace zavro
