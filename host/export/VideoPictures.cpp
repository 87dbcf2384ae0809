#include "host/export/VideoPictures.h"

#include <stdexcept>
#include <utility>

#include "host/present/SharpScale.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace zavro {
namespace {

bool SameFrame(const Frame& a, const Frame& b) {
    return a.screen == b.screen && a.videoMemory == b.videoMemory && a.dac == b.dac && a.textCells == b.textCells;
}

bool IsYuv(AVPixelFormat format) { return format == AV_PIX_FMT_YUV444P || format == AV_PIX_FMT_YUV420P; }

// Whether the colour planes have fewer samples than the picture has pixels.
bool Subsampled(AVPixelFormat format) {
    const AVPixFmtDescriptor& layout = *av_pix_fmt_desc_get(format);
    return layout.log2_chroma_w > 0 || layout.log2_chroma_h > 0;
}

ffmpeg::FramePtr PlanarFrame(int width, int height, AVPixelFormat format) {
    ffmpeg::FramePtr frame = ffmpeg::NewFrame();
    frame->width = width;
    frame->height = height;
    frame->format = format;
    ffmpeg::Check(av_frame_get_buffer(frame.get(), 0), "cannot make a video picture");
    return frame;
}

}  // namespace

VideoPictures::VideoPictures(int width, int height, AVPixelFormat format)
    : format_(format), picture_(PlanarFrame(width, height, format)), previous_(std::make_unique<Frame>()) {
    if (IsYuv(format)) {
        picture_->color_range = AVCOL_RANGE_MPEG;
        picture_->colorspace = AVCOL_SPC_BT709;
        picture_->color_primaries = AVCOL_PRI_BT709;
        picture_->color_trc = AVCOL_TRC_BT709;
    }
}

bool VideoPictures::Update(const Frame& frame) {
    if (hasPrevious_ && SameFrame(frame, *previous_)) return false;
    *previous_ = frame;
    hasPrevious_ = true;
    // A change the monitor does not show, such as a colour no pixel uses, is no change either.
    RenderFrame(frame, candidate_);
    if (candidate_.width == rendered_.width && candidate_.height == rendered_.height &&
        candidate_.pixels == rendered_.pixels) {
        return false;
    }
    std::swap(candidate_, rendered_);
    Convert();
    return true;
}

void VideoPictures::Convert() {
    ffmpeg::Check(av_frame_make_writable(picture_.get()), "cannot make a video picture");
    if (Subsampled(format_)) {
        ScaleThenConvert();
    } else {
        ConvertThenScale();
    }
}

void VideoPictures::ConvertFrom(const RgbImage& image, AVFrame& target) {
    converter_.reset(sws_getCachedContext(converter_.release(), image.width, image.height, AV_PIX_FMT_RGB24,
                                          target.width, target.height, format_, SWS_POINT | SWS_ACCURATE_RND, nullptr,
                                          nullptr, nullptr));
    if (!converter_) throw std::runtime_error("cannot convert the pictures to the video's colours");
    if (IsYuv(format_)) {
        // Full-range RGB in, BT.709 limited range out.
        sws_setColorspaceDetails(converter_.get(), sws_getCoefficients(SWS_CS_ITU709), 1,
                                 sws_getCoefficients(SWS_CS_ITU709), 0, 0, 1 << 16, 1 << 16);
    }
    const std::uint8_t* source[] = {image.pixels.data()};
    const int sourcePitch[] = {image.width * 3};
    sws_scale(converter_.get(), source, sourcePitch, 0, image.height, target.data, target.linesize);
}

// A colour sample shared by neighbouring pixels is taken after scaling, so it averages pixels
// of one screen pixel's block when the blocks are whole and even.
void VideoPictures::ScaleThenConvert() {
    scaled_.width = picture_->width;
    scaled_.height = picture_->height;
    scaled_.pixels.resize(static_cast<std::size_t>(scaled_.width * scaled_.height * 3));
    ScaleSharp(rendered_.Rows(), scaled_.Rows(), 3);
    ConvertFrom(scaled_, *picture_);
}

// Converting the screen's few pixels and scaling each plane costs far less than converting
// the whole picture.
void VideoPictures::ConvertThenScale() {
    const int width = rendered_.width;
    const int height = rendered_.height;
    if (!small_ || small_->width != width || small_->height != height) {
        small_ = PlanarFrame(width, height, format_);
    }
    ConvertFrom(rendered_, *small_);

    // Planar formats scale plane by plane; a packed one, as one plane of whole pixels.
    const AVPixFmtDescriptor& layout = *av_pix_fmt_desc_get(format_);
    const bool planar = (layout.flags & AV_PIX_FMT_FLAG_PLANAR) != 0;
    const int planes = planar ? layout.nb_components : 1;
    const int channels = planar ? 1 : av_get_padded_bits_per_pixel(&layout) / 8;
    for (int plane = 0; plane < planes; ++plane) {
        ScaleSharp({small_->data[plane], width, height, small_->linesize[plane]},
                   {picture_->data[plane], picture_->width, picture_->height, picture_->linesize[plane]}, channels);
    }
}

}  // namespace zavro
