#include "host/export/VideoWriter.h"

extern "C" {
#include <libavutil/opt.h>
#include <libavutil/rational.h>
}

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

#include "host/export/H264Bits.h"
#include "host/present/RetraceRender.h"
#include "port/Host.h"

namespace zavro {
namespace {

constexpr AVRational kFrameTime{1, static_cast<int>(kRetracesPerSecond)};
constexpr AVRational kFrameRate{static_cast<int>(kRetracesPerSecond), 1};

// x264's speed against size: the show's pictures are flat colours, which the fast presets
// code well already. Repeats are written without it (see H264Repeats), which takes pictures
// that refer to one picture only, without B-frames, and so in the order they are shown;
// without lookahead too, each picture leaves the encoder as soon as its threads allow. Pixel
// art moves by whole pixels, so a search for motion in fractions of one finds nothing, and
// its hard edges are the picture, not blocking to smooth over: without either, the palette
// scenes' pictures cost 39 % less time and the file is 5 % smaller (measured at 1600 x 1200).
constexpr const char* kH264Preset = "superfast";
constexpr const char* kH264Parameters = "rc-lookahead=0:bframes=0:ref=1:subme=0:partitions=none:no-deblock=1";
// A player seeks to a key frame: one at least this often, in retraces, repeats or not.
constexpr int kKeyFrameInterval = 5 * static_cast<int>(kRetracesPerSecond);
// Visually lossless for flat pixel art.
constexpr const char* kH264Quality = "18";
// How long the muxer holds one stream's packets back while it waits for the other's of the
// same time, so that the file has them side by side. The writer feeds the sound in step with
// the pictures, but x264 gives a picture back only once it has been given as many more as it
// codes at once, and after a change the next it is given may be the key frame 5 s later: on a
// machine of many cores a picture comes back tens of seconds after its time. The bound keeps
// memory finite should a stream stall; five minutes of sound packets are a few megabytes.
constexpr std::int64_t kMostInterleaveDelta = std::int64_t{300} * AV_TIME_BASE;
// While the run renders no sound, the track goes on in silence a second behind the pictures,
// which leaves the sound on its way (the window hands it over from another thread) the time to
// arrive; the muxer still puts each packet in its place by time.
constexpr std::int64_t kSoundLagRetraces = static_cast<std::int64_t>(kRetracesPerSecond);
// FFV1 splits each picture into slices that its threads code side by side.
constexpr const char* kFfv1Slices = "4";

std::string Extension(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

const char* MuxerFor(const std::string& path) { return Extension(path) == ".mp4" ? "mp4" : "matroska"; }

// One packet of an intra-only codec decodes on its own, so a repeated picture can be
// written as its packet again, with the repeat's time.
bool IntraOnly(const AVCodec& codec) {
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(codec.id);
    return descriptor != nullptr && (descriptor->props & AV_CODEC_PROP_INTRA_ONLY) != 0;
}

ffmpeg::CodecContext OpenVideoEncoder(const VideoSettings& settings, bool globalHeader) {
    // FFmpeg's own messages would come on top of the one line that says what went wrong.
    av_log_set_level(AV_LOG_QUIET);
    const AVCodec& codec = ffmpeg::FindEncoder(settings.lossless ? "ffv1" : "libx264");
    ffmpeg::CodecContext context(avcodec_alloc_context3(&codec));
    if (!context) throw std::bad_alloc();
    context->width = settings.width;
    context->height = settings.height;
    context->time_base = kFrameTime;
    context->framerate = kFrameRate;
    context->thread_count = 0;  // as many as the machine has
    if (globalHeader) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (settings.lossless) {
        context->pix_fmt = AV_PIX_FMT_BGR0;
        context->gop_size = 1;
        context->level = 3;  // the FFV1 version with slices
        av_opt_set(context->priv_data, "slices", kFfv1Slices, 0);
        av_opt_set(context->priv_data, "slicecrc", "1", 0);
    } else {
        // 4:2:0 shares one colour between 2 x 2 pixels, which players of every kind decode in
        // hardware; 4:4:4 keeps a colour for each pixel, which some do not play.
        context->pix_fmt = settings.compatible ? AV_PIX_FMT_YUV420P : AV_PIX_FMT_YUV444P;
        if (settings.compatible) {
            av_opt_set(context->priv_data, "profile", "high", 0);
            // The screen is shown at 4:3 whatever the video's size.
            av_reduce(&context->sample_aspect_ratio.num, &context->sample_aspect_ratio.den,
                      std::int64_t{4} * settings.height, std::int64_t{3} * settings.width, 1 << 16);
        }
        context->color_range = AVCOL_RANGE_MPEG;
        context->colorspace = AVCOL_SPC_BT709;
        context->color_primaries = AVCOL_PRI_BT709;
        context->color_trc = AVCOL_TRC_BT709;
        av_opt_set(context->priv_data, "preset", kH264Preset, 0);
        av_opt_set(context->priv_data, "crf", kH264Quality, 0);
        av_opt_set(context->priv_data, "x264-params", kH264Parameters, 0);
        av_opt_set(context->priv_data, "forced-idr", "1", 0);
        context->gop_size = kKeyFrameInterval;
    }
    ffmpeg::Check(avcodec_open2(context.get(), &codec, nullptr), std::string("cannot encode video with ") + codec.name);
    return context;
}

AVFormatContext* NewContainer(const std::string& path) {
    AVFormatContext* container = nullptr;
    ffmpeg::Check(avformat_alloc_output_context2(&container, nullptr, MuxerFor(path), nullptr), "cannot write " + path);
    return container;
}

}  // namespace

std::optional<std::string> VideoPathProblem(const std::string& path, const VideoSettings& settings) {
    const std::string extension = Extension(path);
    if (settings.lossless && extension != ".mkv") return "a lossless video is written as .mkv, not '" + path + "'";
    if (extension != ".mp4" && extension != ".mkv") return "a video is written as .mp4 or .mkv, not '" + path + "'";
    return std::nullopt;
}

static const std::string& AcceptedPath(const std::string& path, const VideoSettings& settings) {
    if (auto problem = VideoPathProblem(path, settings)) throw std::invalid_argument(*problem);
    return path;
}

VideoWriter::VideoWriter(const std::string& path, const VideoSettings& settings)
    : path_(path),
      file_(AcceptedPath(path, settings)),
      output_(file_.Stream()),
      container_(NewContainer(path)),
      video_(OpenVideoEncoder(settings, (container_->oformat->flags & AVFMT_GLOBALHEADER) != 0)),
      pictures_(settings.width, settings.height, video_->pix_fmt),
      waiting_(std::filesystem::path(path).parent_path(), path),
      fastStart_(settings.compatible && std::string(MuxerFor(path)) == "mp4") {
    container_->pb = output_.Context();
    container_->flags |= AVFMT_FLAG_CUSTOM_IO;
    container_->max_interleave_delta = kMostInterleaveDelta;
    // MP4's fast start reads the file back to move its index to the front.
    container_->url = av_strdup(file_.Written().c_str());
    if (container_->url == nullptr) throw std::bad_alloc();
    videoStream_ = avformat_new_stream(container_.get(), nullptr);
    if (videoStream_ == nullptr) throw std::bad_alloc();
    ffmpeg::Check(avcodec_parameters_from_context(videoStream_->codecpar, video_.get()), "cannot write " + path);
    // Matroska marks no track as the one to play unless told, and some players then play no
    // sound.
    videoStream_->disposition = AV_DISPOSITION_DEFAULT;
    videoStream_->sample_aspect_ratio = video_->sample_aspect_ratio;
    videoStream_->time_base = kFrameTime;
    videoStream_->avg_frame_rate = kFrameRate;
    videoStream_->r_frame_rate = kFrameRate;
    soundCodec_ = &ffmpeg::FindEncoder(settings.lossless ? "flac" : "aac");
    if (video_->codec_id == AV_CODEC_ID_H264) AddH264Repeats();
}

void VideoWriter::AddH264Repeats() {
    AVCodecParameters& parameters = *videoStream_->codecpar;
    h264Repeats_ = H264Repeats::For({parameters.extradata, static_cast<std::size_t>(parameters.extradata_size)});
    if (!h264Repeats_) return;
    std::vector<std::uint8_t> header(parameters.extradata, parameters.extradata + parameters.extradata_size);
    h264::AppendNalUnit(header, h264Repeats_->ParameterSet());
    auto* extradata = static_cast<std::uint8_t*>(av_mallocz(header.size() + AV_INPUT_BUFFER_PADDING_SIZE));
    if (extradata == nullptr) throw std::bad_alloc();
    std::copy(header.begin(), header.end(), extradata);
    av_free(parameters.extradata);
    parameters.extradata = extradata;
    parameters.extradata_size = static_cast<int>(header.size());
}

void VideoWriter::AddFrame(std::int64_t index, const Frame& frame) {
    if (index < frames_) throw std::logic_error("video frames must come in the order of their retraces");
    if (frames_ > 0) {
        while (frames_ < index) EncodePicture(false);
    }
    bool changed = pictures_.Update(frame) || frames_ == 0;
    while (frames_ <= index) {
        EncodePicture(changed);
        changed = false;
    }
    KeepSoundUpWithPictures();
    file_.CheckWrites();
}

void VideoWriter::EncodePicture(bool changed) {
    if (changed) {
        ++distinctFrames_;
        repeatPacket_.reset();
    }
    if (repeatPacket_) {
        ffmpeg::PacketPtr repeat = ffmpeg::NewPacket();
        ffmpeg::Check(av_packet_ref(repeat.get(), repeatPacket_.get()), "cannot write " + path_);
        pending_.push_back({frames_, false, std::move(repeat)});
    } else if (RepeatWritable(changed)) {
        pending_.push_back({frames_, false, nullptr});
    } else {
        AVFrame& picture = pictures_.Picture();
        picture.pts = frames_;
        const bool keyFrameDue = frames_ - lastKeyFrame_ >= kKeyFrameInterval;
        picture.pict_type = keyFrameDue ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
        if (keyFrameDue) lastKeyFrame_ = frames_;
        ffmpeg::Check(avcodec_send_frame(video_.get(), &picture), "cannot encode the video");
        pending_.push_back({frames_, true, nullptr});
    }
    ++frames_;
    DrainVideo();
}

bool VideoWriter::RepeatWritable(bool changed) const {
    return !changed && h264Repeats_ && frames_ - lastKeyFrame_ < kKeyFrameInterval;
}

void VideoWriter::DrainVideo() {
    const bool intraOnly = IntraOnly(*video_->codec);
    while (true) {
        ffmpeg::PacketPtr packet = ffmpeg::NewPacket();
        const int status = avcodec_receive_packet(video_.get(), packet.get());
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) break;
        ffmpeg::Check(status, "cannot encode the video");
        if ((packet->flags & AV_PKT_FLAG_KEY) != 0) lastKeyFrame_ = std::max(lastKeyFrame_, packet->pts);
        if (intraOnly) {
            repeatPacket_ = ffmpeg::NewPacket();
            ffmpeg::Check(av_packet_ref(repeatPacket_.get(), packet.get()), "cannot write " + path_);
        }
        auto awaiting = std::ranges::find_if(pending_, [](const Pending& p) { return p.fromEncoder && !p.packet; });
        if (awaiting == pending_.end())
            throw std::logic_error("the video encoder made more pictures than it was given");
        awaiting->packet = std::move(packet);
    }
    WriteReadyPictures();
}

void VideoWriter::WriteReadyPictures() {
    while (!pending_.empty() && (pending_.front().packet || !pending_.front().fromEncoder)) {
        Pending& picture = pending_.front();
        if (h264Repeats_) picture.packet = H264Picture(picture);
        picture.packet->pts = picture.packet->dts = picture.index;
        picture.packet->duration = 1;
        WritePacket(*picture.packet, *video_, *videoStream_);
        pending_.pop_front();
    }
}

// Numbered in the order pictures are written, which is the order they are shown.
ffmpeg::PacketPtr VideoWriter::H264Picture(const Pending& picture) {
    if (!picture.fromEncoder) return Packet(h264Repeats_->Repeat());
    const AVPacket& encoded = *picture.packet;
    ffmpeg::PacketPtr renumbered =
        Packet(h264Repeats_->Renumber({encoded.data, static_cast<std::size_t>(encoded.size)}));
    ffmpeg::Check(av_packet_copy_props(renumbered.get(), &encoded), "cannot write " + path_);
    return renumbered;
}

ffmpeg::PacketPtr VideoWriter::Packet(std::span<const std::uint8_t> bytes) const {
    ffmpeg::PacketPtr packet = ffmpeg::NewPacket();
    ffmpeg::Check(av_new_packet(packet.get(), static_cast<int>(bytes.size())), "cannot write " + path_);
    std::copy(bytes.begin(), bytes.end(), packet->data);
    return packet;
}

void VideoWriter::WritePacket(AVPacket& packet, const AVCodecContext& codec, AVStream& stream) {
    packet.stream_index = stream.index;
    if (!headerWritten_) {
        // The header needs the sound's format; until it is known, the pictures wait on disk.
        waiting_.Add(packet);
        return;
    }
    av_packet_rescale_ts(&packet, codec.time_base, stream.time_base);
    ffmpeg::Check(av_interleaved_write_frame(container_.get(), &packet), "cannot write " + path_);
}

// The sound's format is known from its first block at `firstFrame`, or at the end of a run
// without any: the header goes out, then the pictures that waited for it, each with the
// silence of its time.
void VideoWriter::StartSound(const AudioFormat& format, std::int64_t firstFrame) {
    const bool globalHeader = (container_->oformat->flags & AVFMT_GLOBALHEADER) != 0;
    soundStream_ = avformat_new_stream(container_.get(), nullptr);
    if (soundStream_ == nullptr) throw std::bad_alloc();
    sound_ = std::make_unique<SoundEncoder>(*soundCodec_, format, globalHeader, [this](AVPacket& packet) {
        WritePacket(packet, sound_->Context(), *soundStream_);
    });
    ffmpeg::Check(avcodec_parameters_from_context(soundStream_->codecpar, &sound_->Context()), "cannot write " + path_);
    soundStream_->time_base = sound_->Context().time_base;
    soundStream_->disposition = AV_DISPOSITION_DEFAULT;
    AVDictionary* options = nullptr;
    if (fastStart_) av_dict_set(&options, "movflags", "+faststart", 0);
    const int status = avformat_write_header(container_.get(), &options);
    av_dict_free(&options);
    ffmpeg::Check(status, "cannot write " + path_);
    headerWritten_ = true;
    waiting_.Replay([this, &format, firstFrame](AVPacket& packet) {
        sound_->AddSilenceTo(std::min(RetraceRender::FramesDueBy(packet.pts, format.rate), firstFrame));
        WritePacket(packet, *video_, *videoStream_);
    });
}

void VideoWriter::KeepSoundUpWithPictures() {
    if (!sound_) return;
    const std::int64_t upTo = frames_ - kSoundLagRetraces;
    if (upTo > 0) sound_->AddSilenceTo(RetraceRender::FramesDueBy(upTo, sound_->Format().rate));
}

void VideoWriter::AddSound(const AudioFormat& format, std::int64_t firstFrame, std::span<const std::int16_t> samples) {
    if (!sound_) StartSound(format, firstFrame);
    const AudioFormat& track = sound_->Format();
    if (format.rate != track.rate || format.channels != track.channels) {
        throw std::runtime_error(path_ + ": the run changed its sound format, and the video's sound track has one");
    }
    sound_->Add(firstFrame, samples);
}

void VideoWriter::Finish(const AudioFormat& fallback) {
    Complete(fallback);
    Commit();
}

void VideoWriter::Commit() { file_.Commit(); }

void VideoWriter::Complete(const AudioFormat& fallback) {
    if (!sound_) StartSound(fallback, RetraceRender::FramesDueBy(frames_, fallback.rate));
    ffmpeg::Check(avcodec_send_frame(video_.get(), nullptr), "cannot encode the video");
    DrainVideo();
    if (!pending_.empty()) throw std::logic_error("the video encoder kept pictures it was given");
    sound_->Finish(RetraceRender::FramesDueBy(frames_, sound_->Format().rate));
    ffmpeg::Check(av_write_trailer(container_.get()), "cannot write " + path_);
    avio_flush(container_->pb);
    if (container_->pb->error < 0) ffmpeg::Check(container_->pb->error, "cannot write " + path_);
    file_.Complete();
}

}  // namespace zavro
