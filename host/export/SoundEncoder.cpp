/*
 * Encodes 16-bit interleaved samples with an FFmpeg audio codec, fills gaps with silence, and
 * hands each packet to a sink. Add and AddSilence fill pending_ up to one codec frame of
 * frameSize_ samples per channel. Each full buffer is converted to the codec's sample format and
 * sent, and Drain passes every packet that is ready on to the sink. frames_ counts the sample
 * frames taken in and encoded_ those sent, which gives each frame's pts in samples. Finish pads or
 * sends the remainder and flushes the codec.
 */
#include "host/export/SoundEncoder.h"

#include <algorithm>
#include <stdexcept>

namespace zavro {
namespace {

// A frame's worth for codecs that take any number of samples at once.
constexpr int kVariableFrameSize = 4096;
// AAC's bit rate per channel: transparent for music at the rates the show plays.
constexpr std::int64_t kLossyBitsPerChannel = 96000;

// The codec's own sample format: 16-bit interleaved when it takes that, else 32-bit float
// planes, the native AAC encoder's only one.
AVSampleFormat SampleFormatFor(const AVCodec& codec) {
    // A null sample_fmts list falls through to float planes.
    for (const AVSampleFormat* format = codec.sample_fmts; format != nullptr && *format != AV_SAMPLE_FMT_NONE;
         ++format) {
        if (*format == AV_SAMPLE_FMT_S16) return AV_SAMPLE_FMT_S16;
    }
    return AV_SAMPLE_FMT_FLTP;
}

}  // namespace

SoundEncoder::SoundEncoder(const AVCodec& codec, const AudioFormat& format, bool globalHeader, PacketSink sink)
    : format_(format),
      context_(avcodec_alloc_context3(&codec)),
      frame_(ffmpeg::NewFrame()),
      packet_(ffmpeg::NewPacket()),
      sink_(std::move(sink)) {
    if (!context_) throw std::bad_alloc();
    context_->sample_rate = format.rate;
    context_->sample_fmt = SampleFormatFor(codec);
    // The default layout for that channel count, such as stereo for 2.
    av_channel_layout_default(&context_->ch_layout, format.channels);
    // A time base of one sample, so every pts counts samples.
    context_->time_base = {1, format.rate};
    // For two channels, this is 192000 bits per second.
    context_->bit_rate = kLossyBitsPerChannel * format.channels;
    if (globalHeader) context_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    ffmpeg::Check(avcodec_open2(context_.get(), &codec, nullptr),
                  std::string("cannot encode sound at ") + std::to_string(format.rate) + " Hz with " + codec.name);
    // Codecs that take any frame size, or report none, get 4096 sample frames at a time.
    const bool variable = (codec.capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) != 0 || context_->frame_size <= 0;
    frameSize_ = static_cast<std::size_t>(variable ? kVariableFrameSize : context_->frame_size);
}

void SoundEncoder::Add(std::int64_t firstFrame, std::span<const std::int16_t> samples) {
    AddSilenceTo(firstFrame);
    const auto channels = static_cast<std::size_t>(format_.channels);
    // Samples that start before what was already taken are dropped as far as they overlap: with
    // two channels, frames_ at 1000 and firstFrame at 990 drop the first 20 samples.
    if (firstFrame < frames_) {
        const auto taken = static_cast<std::size_t>(frames_ - firstFrame) * channels;
        samples = samples.subspan(std::min(taken, samples.size()));
    }
    while (!samples.empty()) {
        // Filling only up to one codec frame means each pass encodes at most one frame.
        const std::size_t room = frameSize_ * channels - pending_.size();
        const std::size_t count = std::min(room, samples.size());
        pending_.insert(pending_.end(), samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(count));
        samples = samples.subspan(count);
        frames_ += static_cast<std::int64_t>(count / channels);
        EncodeWhole();
    }
}

void SoundEncoder::AddSilenceTo(std::int64_t frames) {
    if (frames > frames_) AddSilence(frames - frames_);
}

void SoundEncoder::AddSilence(std::int64_t frames) {
    const auto channels = static_cast<std::size_t>(format_.channels);
    while (frames > 0) {
        // Here room counts sample frames, while in Add it counts samples.
        const std::size_t room = frameSize_ - pending_.size() / channels;
        const auto count = static_cast<std::size_t>(std::min<std::int64_t>(frames, static_cast<std::int64_t>(room)));
        pending_.resize(pending_.size() + count * channels, 0);
        frames -= static_cast<std::int64_t>(count);
        frames_ += static_cast<std::int64_t>(count);
        EncodeWhole();
    }
}

void SoundEncoder::EncodeWhole() {
    if (pending_.size() == frameSize_ * static_cast<std::size_t>(format_.channels)) Encode(frameSize_);
}

void SoundEncoder::Encode(std::size_t frames) {
    AVFrame& frame = *frame_;
    av_frame_unref(&frame);
    frame.nb_samples = static_cast<int>(frames);
    frame.format = context_->sample_fmt;
    frame.sample_rate = format_.rate;
    ffmpeg::Check(av_channel_layout_copy(&frame.ch_layout, &context_->ch_layout), "cannot encode the sound");
    ffmpeg::Check(av_frame_get_buffer(&frame, 0), "cannot encode the sound");
    const auto channels = static_cast<std::size_t>(format_.channels);
    if (context_->sample_fmt == AV_SAMPLE_FMT_S16) {
        // Interleaved 16-bit output matches the input layout, so the samples are copied as they
        // are.
        std::copy_n(pending_.begin(), frames * channels, reinterpret_cast<std::int16_t*>(frame.data[0]));
    } else {
        for (std::size_t channel = 0; channel < channels; ++channel) {
            auto* plane = reinterpret_cast<float*>(frame.extended_data[channel]);
            for (std::size_t i = 0; i < frames; ++i)
                plane[i] = static_cast<float>(pending_[i * channels + channel]) / 32768.0f;
        }
    }
    // The pts is the sample count since the start, matching the time base of 1/rate.
    frame.pts = encoded_;
    encoded_ += static_cast<std::int64_t>(frames);
    pending_.clear();
    ffmpeg::Check(avcodec_send_frame(context_.get(), &frame), "cannot encode the sound");
    Drain();
}

void SoundEncoder::Drain() {
    while (true) {
        const int status = avcodec_receive_packet(context_.get(), packet_.get());
        // EAGAIN means the codec needs more input, and EOF means it has been flushed.
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) return;
        ffmpeg::Check(status, "cannot encode the sound");
        sink_(*packet_);
        av_packet_unref(packet_.get());
    }
}

void SoundEncoder::Finish(std::int64_t frames) {
    AddSilenceTo(frames);
    // Silence first extends the sound to `frames` sample frames.
    const std::size_t left = pending_.size() / static_cast<std::size_t>(format_.channels);
    if (left > 0) {
        // A codec that needs whole frames gets the last one padded with silence.
        if ((context_->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME) == 0 && context_->frame_size > 0) {
            pending_.resize(frameSize_ * static_cast<std::size_t>(format_.channels), 0);
            Encode(frameSize_);
        } else {
            // A codec that accepts a short last frame gets just what is left.
            Encode(left);
        }
    }
    // A null frame starts the flush, and Drain then collects the codec's delayed packets.
    ffmpeg::Check(avcodec_send_frame(context_.get(), nullptr), "cannot encode the sound");
    Drain();
}

}  // namespace zavro
