/*
 * Encodes clip frames into an animated PNG with FFmpeg's apng encoder and muxer, writing through
 * the output file's stream. The encoder and stream are set up on the first frame, whose screen
 * decides the size. A frame that repeats the one before is skipped, so the earlier frame lasts
 * longer. Complete sets the last frame's delay, flushes, writes the trailer and completes the
 * file, which Commit makes appear under its name.
 */
#include "host/export/ApngWriter.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <stdexcept>

#include "host/clips/ClipSize.h"

namespace zavro {
namespace {

// One tick is one retrace, 1/70 s, so frame timestamps are retrace indexes.
constexpr AVRational kRetrace{1, 70};

AVFormatContext* NewApngContainer(const std::string& path) {
    AVFormatContext* container = nullptr;
    ffmpeg::Check(avformat_alloc_output_context2(&container, nullptr, "apng", nullptr), "cannot write " + path);
    return container;
}

}  // namespace

ApngWriter::ApngWriter(const std::string& path, const std::optional<std::pair<int, int>>& size)
    : path_(path), file_(path), output_(file_.Stream()), container_(NewApngContainer(path)), askedSize_(size) {
    container_->pb = output_.Context();
    container_->flags |= AVFMT_FLAG_CUSTOM_IO;
    // Looked up now so that a build without the APNG encoder fails at construction rather than on
    // the first frame.
    ffmpeg::FindEncoder("apng");
}

void ApngWriter::Begin(int width, int height) {
    const AVCodec& codec = ffmpeg::FindEncoder("apng");
    encoder_.reset(avcodec_alloc_context3(&codec));
    if (!encoder_) throw std::bad_alloc();
    encoder_->width = width;
    encoder_->height = height;
    encoder_->pix_fmt = AV_PIX_FMT_RGB24;
    encoder_->time_base = kRetrace;
    // Each row predicted the best of PNG's ways: the smallest file of those tried.
    av_opt_set(encoder_->priv_data, "pred", "none", 0);
    ffmpeg::Check(avcodec_open2(encoder_.get(), &codec, nullptr), "cannot encode APNG");
    stream_ = avformat_new_stream(container_.get(), nullptr);
    if (stream_ == nullptr) throw std::bad_alloc();
    ffmpeg::Check(avcodec_parameters_from_context(stream_->codecpar, encoder_.get()), "cannot write " + path_);
    stream_->time_base = kRetrace;
    AVDictionary* options = nullptr;
    // A plays value of 0 makes the animation loop forever.
    av_dict_set(&options, "plays", "0", 0);
    const int status = avformat_write_header(container_.get(), &options);
    av_dict_free(&options);
    ffmpeg::Check(status, "cannot write " + path_);
    rgb_ = ffmpeg::NewFrame();
    rgb_->width = width;
    rgb_->height = height;
    rgb_->format = AV_PIX_FMT_RGB24;
    ffmpeg::Check(av_frame_get_buffer(rgb_.get(), 0), "cannot make a picture");
    picture_.width = width;
    picture_.height = height;
}

void ApngWriter::AddFrame(std::int64_t index, const Frame& frame) {
    if (!encoder_) {
        // The size comes from the first frame's screen unless one was asked for, so setup waits
        // until here.
        const auto [width, height] = ClipSizeFor(frame.screen, askedSize_);
        Begin(width, height);
    }
    MakeClipPicture(frame, picture_.width, picture_.height, picture_);
    // A repeat is not sent: the frame before it runs on until the next timestamp, so the file
    // holds one frame per change.
    if (previous_ && SameColors(*previous_, picture_)) return;
    // A picture of its own each time: the encoder keeps the one before to find what changed.
    rgb_ = ffmpeg::NewFrame();
    rgb_->width = picture_.width;
    rgb_->height = picture_.height;
    rgb_->format = AV_PIX_FMT_RGB24;
    ffmpeg::Check(av_frame_get_buffer(rgb_.get(), 0), "cannot make a picture");
    for (int y = 0; y < picture_.height; ++y) {
        // Rows are linesize bytes apart, which may be more than width x 3.
        std::uint8_t* row = rgb_->data[0] + static_cast<std::ptrdiff_t>(y) * rgb_->linesize[0];
        for (int x = 0; x < picture_.width; ++x) {
            const std::uint32_t color = picture_.ColorAt(
                static_cast<std::size_t>(y) * static_cast<std::size_t>(picture_.width) + static_cast<std::size_t>(x));
            // 0xRRGGBB splits into three bytes: 0x123456 becomes 0x12, 0x34, 0x56.
            row[x * 3] = static_cast<std::uint8_t>(color >> 16);
            row[x * 3 + 1] = static_cast<std::uint8_t>(color >> 8);
            row[x * 3 + 2] = static_cast<std::uint8_t>(color);
        }
    }
    rgb_->pts = index;
    Encode(rgb_.get());
    previous_ = picture_;
    lastIndex_ = index;
    ++frames_;
}

void ApngWriter::Encode(const AVFrame* picture) {
    ffmpeg::Check(avcodec_send_frame(encoder_.get(), picture), "cannot encode APNG");
    WritePackets();
}

void ApngWriter::WritePackets() {
    const ffmpeg::PacketPtr packet = ffmpeg::NewPacket();
    while (true) {
        const int status = avcodec_receive_packet(encoder_.get(), packet.get());
        // EAGAIN means the encoder wants more input and EOF that a flush is done; either ends this
        // drain.
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) return;
        ffmpeg::Check(status, "cannot encode APNG");
        packet->stream_index = stream_->index;
        // Converts from retraces to the stream's time base, which writing the header may have
        // changed.
        av_packet_rescale_ts(packet.get(), kRetrace, stream_->time_base);
        // Each frame lasts until the next begins: the muxer reads that from the timestamps.
        ffmpeg::Check(av_write_frame(container_.get(), packet.get()), "cannot write " + path_);
    }
}

void ApngWriter::Complete(std::int64_t retraces) {
    if (!encoder_) throw std::runtime_error(path_ + ": no frame to write");
    // The last frame's time, which no frame after it gives.
    const AVRational lastDelay = av_mul_q(AVRational{static_cast<int>(retraces - lastIndex_), 1}, kRetrace);
    ffmpeg::Check(av_opt_set_q(container_->priv_data, "final_delay", lastDelay, 0), "cannot write " + path_);
    Encode(nullptr);
    ffmpeg::Check(av_write_trailer(container_.get()), "cannot write " + path_);
    avio_flush(output_.Context());
    file_.Complete();
}

void ApngWriter::Commit() { file_.Commit(); }

// Counts frames sent, so skipped repeats are not included.
std::string ApngWriter::Summary() const { return std::to_string(frames_) + " frames"; }

}  // namespace zavro
