#pragma once

// Writes a clip as an animated PNG: every retrace kept, each shown exactly 1/70 s (a retrace
// that repeats the one before only lengthens its frame), looping forever. APNG has one palette
// for the whole file, and the show's changes from frame to frame, so its frames are full
// colour; FFmpeg's encoder writes only the rectangle that changed. The file appears under its
// name once committed (see OutputFile).

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "host/clips/ClipPicture.h"
#include "host/clips/ClipWriter.h"
#include "host/export/FfmpegSupport.h"
#include "host/headless/OutputFile.h"

namespace zavro {

class ApngWriter final : public ClipWriter {
public:
    // `size` is the clip's, or nothing for the first frame's screen's default (see ClipSizeFor).
    // Throws std::runtime_error when the file cannot be created or this FFmpeg lacks APNG.
    ApngWriter(const std::string& path, const std::optional<std::pair<int, int>>& size);

    void AddFrame(std::int64_t index, const Frame& frame) override;
    void Complete(std::int64_t retraces) override;
    void Commit() override;
    std::string Summary() const override;

private:
    void Begin(int width, int height);
    void Encode(const AVFrame* picture);
    void WritePackets();

    std::string path_;
    OutputFile file_;
    ffmpeg::StreamOutput output_;
    ffmpeg::Container container_;
    std::optional<std::pair<int, int>> askedSize_;
    ffmpeg::CodecContext encoder_;
    AVStream* stream_ = nullptr;
    ffmpeg::FramePtr rgb_;
    std::optional<ClipPicture> previous_;
    ClipPicture picture_;
    // The retrace the last frame sent began at.
    std::int64_t lastIndex_ = 0;
    std::int64_t frames_ = 0;
};

}  // namespace zavro
