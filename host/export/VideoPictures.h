#pragma once

// The display's frames as the pictures of a video: rendered as the monitor shows them, turned
// into the video's planar pixel format at their own size, then scaled the sharp way to the
// video's size. A frame that looks like the one before costs a comparison and nothing more.

#include <memory>

#include "host/export/FfmpegSupport.h"
#include "host/present/FrameRenderer.h"
#include "port/Frame.h"

namespace zavro {

class VideoPictures {
public:
    // `format` is AV_PIX_FMT_YUV444P or AV_PIX_FMT_YUV420P (tagged BT.709, limited range, as
    // players expect of a high-definition video) or AV_PIX_FMT_BGR0.
    VideoPictures(int width, int height, AVPixelFormat format);

    // Makes the picture of `frame`; returns false, having done nothing, when it looks the
    // same as the previous one.
    bool Update(const Frame& frame);

    // The newest picture. The caller may send it to an encoder and reference it; Update
    // writes its next picture into a buffer of its own when the encoder still holds this one.
    AVFrame& Picture() { return *picture_; }

private:
    void Convert();
    void ConvertFrom(const RgbImage& image, AVFrame& target);
    void ScaleThenConvert();
    void ConvertThenScale();

    AVPixelFormat format_;
    ffmpeg::FramePtr picture_;
    ffmpeg::FramePtr small_;  // the rendered image in the video's format, at its own size
    ffmpeg::Scaler converter_;
    std::unique_ptr<Frame> previous_;
    bool hasPrevious_ = false;
    RgbImage rendered_;
    RgbImage candidate_;
    RgbImage scaled_;  // at the video's size, for a format with subsampled colour
};

}  // namespace zavro
