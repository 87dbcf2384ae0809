#pragma once

// Owning handles for FFmpeg's objects and its errors as exceptions, for the video writer.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

namespace zavro::ffmpeg {

struct CodecContextFree {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFree {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFree {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ContainerFree {
    void operator()(AVFormatContext* context) const { avformat_free_context(context); }
};
struct ScalerFree {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};

using CodecContext = std::unique_ptr<AVCodecContext, CodecContextFree>;
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;
using Scaler = std::unique_ptr<SwsContext, ScalerFree>;
// An output container; its AVIO context is the caller's own.
using Container = std::unique_ptr<AVFormatContext, ContainerFree>;

// FFmpeg's words for an error code.
std::string ErrorText(int code);

// The system's reason why the last call failed (errno, such as ENOSPC on a full disk) as
// FFmpeg's error code, whose text is the system's own; EIO when the call set none.
int SystemError();

// Throws std::runtime_error "`what`: reason" when `status` is an error code.
int Check(int status, const std::string& what);

FramePtr NewFrame();
PacketPtr NewPacket();

// The encoder of that name, or a std::runtime_error saying this FFmpeg lacks it.
const AVCodec& FindEncoder(const char* name);

// A muxer's output into a seekable standard stream, such as an OutputFile's. Its first failure
// is the one every later call reports, with the system's reason.
class StreamOutput {
public:
    explicit StreamOutput(std::ostream& out);
    ~StreamOutput();
    StreamOutput(const StreamOutput&) = delete;
    StreamOutput& operator=(const StreamOutput&) = delete;

    AVIOContext* Context() const { return context_; }

private:
    static int Write(void* opaque, std::uint8_t* bytes, int count);
    static std::int64_t Seek(void* opaque, std::int64_t offset, int whence);

    std::ostream& out_;
    AVIOContext* context_ = nullptr;
    int error_ = 0;
};

}  // namespace zavro::ffmpeg
