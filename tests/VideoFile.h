#pragma once

// What the video tests read back from a written file, through FFmpeg's own demuxers and
// decoders: each stream's timing, a decoded picture as RGB, and the frames of a clip.

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/export/FfmpegSupport.h"
#include "host/present/FrameRenderer.h"

namespace zavro::testing {

struct StreamFacts {
    std::string codec;
    AVRational frameRate{0, 1};
    std::int64_t packets = 0;
    double end = 0;  // seconds: the end of its last packet
    int sampleRate = 0;
    int channels = 0;
    int frameSize = 0;  // samples per audio packet
    AVPixelFormat pixelFormat = AV_PIX_FMT_NONE;
    int width = 0;
    int height = 0;
};

struct VideoFacts {
    StreamFacts video;
    StreamFacts sound;
    bool hasSound = false;
};

class InputFile {
public:
    explicit InputFile(const std::string& path) {
        if (avformat_open_input(&context_, path.c_str(), nullptr, nullptr) < 0) {
            throw std::runtime_error("cannot open " + path);
        }
        if (avformat_find_stream_info(context_, nullptr) < 0) throw std::runtime_error("cannot read " + path);
    }
    ~InputFile() { avformat_close_input(&context_); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    AVFormatContext* operator->() const { return context_; }
    AVFormatContext* get() const { return context_; }

private:
    AVFormatContext* context_ = nullptr;
};

inline VideoFacts ReadVideoFacts(const std::string& path) {
    InputFile file(path);
    VideoFacts facts;
    std::vector<StreamFacts*> byIndex(file->nb_streams, nullptr);
    for (unsigned i = 0; i < file->nb_streams; ++i) {
        const AVStream& stream = *file->streams[i];
        StreamFacts* facts_of = stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO ? &facts.video : &facts.sound;
        if (stream.codecpar->codec_type == AVMEDIA_TYPE_AUDIO) facts.hasSound = true;
        facts_of->codec = avcodec_get_name(stream.codecpar->codec_id);
        facts_of->frameRate = stream.r_frame_rate;
        facts_of->sampleRate = stream.codecpar->sample_rate;
        facts_of->channels = stream.codecpar->ch_layout.nb_channels;
        facts_of->frameSize = stream.codecpar->frame_size;
        facts_of->pixelFormat = static_cast<AVPixelFormat>(stream.codecpar->format);
        facts_of->width = stream.codecpar->width;
        facts_of->height = stream.codecpar->height;
        byIndex[i] = facts_of;
    }
    ffmpeg::PacketPtr packet = ffmpeg::NewPacket();
    while (av_read_frame(file.get(), packet.get()) >= 0) {
        StreamFacts& stream = *byIndex[static_cast<std::size_t>(packet->stream_index)];
        ++stream.packets;
        const double end = static_cast<double>(packet->pts + packet->duration) *
                           av_q2d(file->streams[packet->stream_index]->time_base);
        stream.end = std::max(stream.end, end);
        av_packet_unref(packet.get());
    }
    return facts;
}

// How far apart in time the two streams of a file lie where a player reads them: going
// through the packets in the order of their bytes, the largest gap in seconds between a
// packet's time and the time of the other stream's packet read last (0 at the start). A
// player that holds less than that in memory runs dry on one stream.
inline double LargestDriftBetweenStreams(const std::string& path) {
    InputFile file(path);
    struct Placed {
        std::int64_t position;
        int stream;
        double time;
    };
    std::vector<Placed> packets;
    ffmpeg::PacketPtr packet = ffmpeg::NewPacket();
    while (av_read_frame(file.get(), packet.get()) >= 0) {
        // Matroska leaves the time of the sound's first packet, which starts before 0, unknown.
        const std::int64_t stamp = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
        if (stamp != AV_NOPTS_VALUE) {
            const double time = static_cast<double>(stamp) * av_q2d(file->streams[packet->stream_index]->time_base);
            packets.push_back({packet->pos, packet->stream_index, time});
        }
        av_packet_unref(packet.get());
    }
    if (file->nb_streams != 2) throw std::runtime_error(path + " does not have two streams");
    std::ranges::sort(packets, {}, &Placed::position);
    double latest[2] = {0, 0};
    double drift = 0;
    for (const Placed& placed : packets) {
        drift = std::max(drift, std::abs(placed.time - latest[1 - placed.stream]));
        latest[placed.stream] = placed.time;
    }
    return drift;
}

// Whether each stream of the file is marked as the one to play of its kind.
inline bool AllStreamsDefault(const std::string& path) {
    InputFile file(path);
    for (unsigned i = 0; i < file->nb_streams; ++i) {
        if ((file->streams[i]->disposition & AV_DISPOSITION_DEFAULT) == 0) return false;
    }
    return file->nb_streams > 0;
}

// The pictures of a file's first video stream one after the other, as 8-bit RGB; a PNG file
// is a video of one picture.
class PictureReader {
public:
    explicit PictureReader(const std::string& path)
        : file_(path), packet_(ffmpeg::NewPacket()), frame_(ffmpeg::NewFrame()) {
        streamIndex_ = av_find_best_stream(file_.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (streamIndex_ < 0) throw std::runtime_error(path + " has no pictures");
        const AVCodecParameters& parameters = *file_->streams[streamIndex_]->codecpar;
        const AVCodec* codec = avcodec_find_decoder(parameters.codec_id);
        decoder_.reset(avcodec_alloc_context3(codec));
        avcodec_parameters_to_context(decoder_.get(), &parameters);
        ffmpeg::Check(avcodec_open2(decoder_.get(), codec, nullptr), "cannot decode " + path);
    }

    // The next picture, or nothing after the last.
    std::optional<RgbImage> Next() {
        if (!Decode()) return std::nullopt;
        return Converted();
    }

    // Decodes the next picture without converting it; false after the last.
    bool Skip() { return Decode(); }

private:
    bool Decode() {
        while (true) {
            if (avcodec_receive_frame(decoder_.get(), frame_.get()) >= 0) return true;
            if (ended_) return false;
            if (av_read_frame(file_.get(), packet_.get()) < 0) {
                ended_ = true;
                avcodec_send_packet(decoder_.get(), nullptr);
            } else {
                if (packet_->stream_index == streamIndex_) avcodec_send_packet(decoder_.get(), packet_.get());
                av_packet_unref(packet_.get());
            }
        }
    }

    RgbImage Converted() const {
        RgbImage image;
        image.width = frame_->width;
        image.height = frame_->height;
        image.pixels.resize(static_cast<std::size_t>(image.width * image.height * 3));
        ffmpeg::Scaler scaler(sws_getContext(frame_->width, frame_->height, static_cast<AVPixelFormat>(frame_->format),
                                             frame_->width, frame_->height, AV_PIX_FMT_RGB24,
                                             SWS_POINT | SWS_ACCURATE_RND, nullptr, nullptr, nullptr));
        if (frame_->format == AV_PIX_FMT_YUV444P || frame_->format == AV_PIX_FMT_YUV420P) {
            sws_setColorspaceDetails(scaler.get(), sws_getCoefficients(SWS_CS_ITU709), 0,
                                     sws_getCoefficients(SWS_CS_ITU709), 1, 0, 1 << 16, 1 << 16);
        }
        std::uint8_t* out[] = {image.pixels.data()};
        const int pitch[] = {image.width * 3};
        sws_scale(scaler.get(), frame_->data, frame_->linesize, 0, frame_->height, out, pitch);
        return image;
    }

    InputFile file_;
    ffmpeg::CodecContext decoder_;
    ffmpeg::PacketPtr packet_;
    ffmpeg::FramePtr frame_;
    int streamIndex_ = -1;
    bool ended_ = false;
};

// The `index`th picture of the file's first video stream, counted from 0.
inline RgbImage DecodePicture(const std::string& path, std::int64_t index) {
    PictureReader reader(path);
    for (std::int64_t i = 0; i < index; ++i) {
        if (!reader.Skip()) throw std::runtime_error(path + " has no picture " + std::to_string(index));
    }
    std::optional<RgbImage> picture = reader.Next();
    if (!picture) throw std::runtime_error(path + " has no picture " + std::to_string(index));
    return *std::move(picture);
}

inline std::array<int, 3> PixelAt(const RgbImage& image, int x, int y) {
    const std::size_t at = static_cast<std::size_t>((y * image.width + x) * 3);
    return {image.pixels[at], image.pixels[at + 1], image.pixels[at + 2]};
}

// A frame of a clip as decoded: its colours and when it shows, in seconds.
struct DecodedFrame {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> colors;  // 0x00RRGGBB
    double start = 0;
    double end = 0;
};

inline std::vector<std::uint32_t> ColorsOf(const AVFrame& frame) {
    std::vector<std::uint32_t> colors;
    colors.reserve(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height));
    for (int y = 0; y < frame.height; ++y) {
        const std::uint8_t* row = frame.data[0] + static_cast<std::ptrdiff_t>(y) * frame.linesize[0];
        for (int x = 0; x < frame.width; ++x) {
            switch (frame.format) {
                case AV_PIX_FMT_RGB24:
                    colors.push_back(std::uint32_t{row[x * 3]} << 16 | std::uint32_t{row[x * 3 + 1]} << 8 |
                                     row[x * 3 + 2]);
                    break;
                case AV_PIX_FMT_BGRA:
                    colors.push_back(std::uint32_t{row[x * 4 + 2]} << 16 | std::uint32_t{row[x * 4 + 1]} << 8 |
                                     row[x * 4]);
                    break;
                case AV_PIX_FMT_PAL8:
                    colors.push_back(reinterpret_cast<const std::uint32_t*>(frame.data[1])[row[x]] & 0xFFFFFF);
                    break;
                default:
                    throw std::runtime_error(std::string("unexpected pixel format ") +
                                             av_get_pix_fmt_name(static_cast<AVPixelFormat>(frame.format)));
            }
        }
    }
    return colors;
}

// Every frame of the clip at `path` as FFmpeg decodes it.
inline std::vector<DecodedFrame> DecodeWithFfmpeg(const std::string& path) {
    testing::InputFile file(path);
    const AVStream& stream = *file->streams[0];
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    if (codec == nullptr) throw std::runtime_error("no decoder for " + path);
    ffmpeg::CodecContext decoder(avcodec_alloc_context3(codec));
    ffmpeg::Check(avcodec_parameters_to_context(decoder.get(), stream.codecpar), "decoder");
    ffmpeg::Check(avcodec_open2(decoder.get(), codec, nullptr), "decoder");
    const double tick = av_q2d(stream.time_base);
    std::vector<DecodedFrame> frames;
    const ffmpeg::PacketPtr packet = ffmpeg::NewPacket();
    const ffmpeg::FramePtr frame = ffmpeg::NewFrame();
    const auto receive = [&] {
        while (avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
            const double start = static_cast<double>(frame->best_effort_timestamp) * tick;
            frames.push_back({frame->width, frame->height, ColorsOf(*frame), start,
                              start + static_cast<double>(frame->pkt_duration) * tick});
        }
    };
    while (av_read_frame(file.get(), packet.get()) >= 0) {
        ffmpeg::Check(avcodec_send_packet(decoder.get(), packet.get()), "decode");
        av_packet_unref(packet.get());
        receive();
    }
    avcodec_send_packet(decoder.get(), nullptr);
    receive();
    return frames;
}

}  // namespace zavro::testing
