#pragma once

// Writes a run as a video file with its sound: one picture per retrace at exactly 70 frames a
// second, the pictures scaled the sharp way (see SharpScale), the sound as the run rendered
// it, in step sample for sample.
//
// An .mp4 or .mkv file holds H.264 in 4:4:4 (full colour in every pixel, so a one-pixel line
// keeps its colour) with AAC sound; compatible, H.264 High in 4:2:0, which every player and
// browser decodes, and an .mp4 file whose index comes first, so it plays while it loads.
// Lossless, an .mkv file holds FFV1 in RGB with FLAC sound, exact to the pixel and the sample,
// for keeping and editing: browsers do not play FFV1. The sound lies beside the pictures of
// its time throughout the file, so a player never runs dry of one while it reads the other.
// The file appears under its name only once Finish has completed it (see OutputFile).

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "host/export/FfmpegSupport.h"
#include "host/export/H264Repeats.h"
#include "host/export/PacketSpool.h"
#include "host/export/SoundEncoder.h"
#include "host/export/VideoPictures.h"
#include "host/headless/OutputFile.h"
#include "port/AudioOutput.h"
#include "port/Frame.h"

namespace zavro {

struct VideoSettings {
    int width = 1600;
    int height = 1200;
    bool lossless = false;
    // H.264 High in 4:2:0, shown at 4:3 whatever its size; even sizes only.
    bool compatible = false;
};

// Whether `path` names a file a video can be written to with `settings`; the reason why not
// otherwise, in one sentence.
std::optional<std::string> VideoPathProblem(const std::string& path, const VideoSettings& settings);

class VideoWriter {
public:
    // Throws std::invalid_argument for a path VideoPathProblem refuses, std::runtime_error
    // when the file cannot be created or this FFmpeg lacks an encoder.
    VideoWriter(const std::string& path, const VideoSettings& settings);
    VideoWriter(const VideoWriter&) = delete;
    VideoWriter& operator=(const VideoWriter&) = delete;

    // The frame shown from retrace `index` on, counted from the video's start; indices grow,
    // and a retrace skipped shows the picture before it again.
    void AddFrame(std::int64_t index, const Frame& frame);

    // Sound as the run rendered it: interleaved samples starting at sample `firstFrame` of the
    // video. The first block fixes the track's rate and channels.
    void AddSound(const AudioFormat& format, std::int64_t firstFrame, std::span<const std::int16_t> samples);

    // Ends the video after its last frame, with sound to the same length (silence at
    // `fallback` when the run rendered none), and puts the file in place.
    void Finish(const AudioFormat& fallback);
    // Finish in two steps, for a file put in place only once every output of a run is
    // complete: Complete ends the file, Commit puts it in place.
    void Complete(const AudioFormat& fallback);
    void Commit();

    // Frames so far, and how many of them were pictures of their own rather than repeats.
    std::int64_t Frames() const { return frames_; }
    std::int64_t DistinctFrames() const { return distinctFrames_; }

private:
    // A picture in the order it is shown: the encoder's packet for it once the encoder has
    // made it, or one made here.
    struct Pending {
        std::int64_t index = 0;
        bool fromEncoder = false;
        ffmpeg::PacketPtr packet;
    };

    void EncodePicture(bool changed);
    bool RepeatWritable(bool changed) const;
    void StartSound(const AudioFormat& format, std::int64_t firstFrame);
    void KeepSoundUpWithPictures();
    void WritePacket(AVPacket& packet, const AVCodecContext& codec, AVStream& stream);
    void DrainVideo();
    void WriteReadyPictures();
    void AddH264Repeats();
    ffmpeg::PacketPtr H264Picture(const Pending& picture);
    ffmpeg::PacketPtr Packet(std::span<const std::uint8_t> bytes) const;

    std::string path_;
    OutputFile file_;
    ffmpeg::StreamOutput output_;
    ffmpeg::Container container_;
    AVStream* videoStream_ = nullptr;
    AVStream* soundStream_ = nullptr;
    ffmpeg::CodecContext video_;
    VideoPictures pictures_;
    // An intra-only codec's packet of the current picture, written again for a repeat.
    ffmpeg::PacketPtr repeatPacket_;
    // H.264's repeats, when the encoder's stream allows them.
    std::optional<H264Repeats> h264Repeats_;
    std::deque<Pending> pending_;
    std::int64_t lastKeyFrame_ = 0;
    const AVCodec* soundCodec_ = nullptr;
    std::unique_ptr<SoundEncoder> sound_;
    // Video packets made before the sound's format is known, which the header needs.
    PacketSpool waiting_;
    bool headerWritten_ = false;
    bool fastStart_ = false;
    std::int64_t frames_ = 0;
    std::int64_t distinctFrames_ = 0;
};

}  // namespace zavro
