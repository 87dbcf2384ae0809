/*
 * Wraps FFmpeg's allocation and error reporting so that failures become exceptions, and adapts a
 * seekable std::ostream into an AVIOContext for a muxer. The AVIO context calls the static Write
 * and Seek callbacks with the StreamOutput as its opaque pointer. Both callbacks share error_, so
 * after the first failure every later call returns that same code without touching the stream. The
 * constructor allocates the context's buffer, and the destructor frees it together with the
 * context.
 */
#include "host/export/FfmpegSupport.h"

#include <cerrno>
#include <stdexcept>

namespace zavro::ffmpeg {
namespace {

constexpr int kOutputBufferBytes = 256 * 1024;

}  // namespace

int StreamOutput::Write(void* opaque, std::uint8_t* bytes, int count) {
    auto& output = *static_cast<StreamOutput*>(opaque);
    if (output.error_ < 0) return output.error_;
    // errno is cleared so that SystemError reports only what this write set, and EIO when the
    // stream failed without setting it; returning count tells AVIO that every byte was taken.
    errno = 0;
    // Flushed at once, so that a full disk shows at this write and the file on disk holds all
    // that was written when a muxer reads it back (MP4's fast start).
    if (output.out_.write(reinterpret_cast<const char*>(bytes), count) && output.out_.flush()) return count;
    output.error_ = SystemError();
    return output.error_;
}

std::int64_t StreamOutput::Seek(void* opaque, std::int64_t offset, int whence) {
    auto& output = *static_cast<StreamOutput*>(opaque);
    // Size queries are refused with ENOSYS before the saved error is checked, so a size query
    // never reports an earlier failure.
    if ((whence & AVSEEK_SIZE) != 0) return AVERROR(ENOSYS);
    if (output.error_ < 0) return output.error_;
    // The low two bits of whence carry SEEK_SET, SEEK_CUR or SEEK_END; flags in the higher bits
    // are masked off, and any other value seeks from the start.
    const std::ios::seekdir direction =
        (whence & 3) == SEEK_CUR ? std::ios::cur : ((whence & 3) == SEEK_END ? std::ios::end : std::ios::beg);
    errno = 0;
    if (!output.out_.seekp(offset, direction)) {
        output.error_ = SystemError();
        return output.error_;
    }
    // AVIO expects the new absolute position back.
    return static_cast<std::int64_t>(output.out_.tellp());
}

int SystemError() { return AVERROR(errno != 0 ? errno : EIO); }

std::string ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = "";
    av_strerror(code, text, sizeof text);
    return text;
}

int Check(int status, const std::string& what) {
    if (status < 0) throw std::runtime_error(what + ": " + ErrorText(status));
    return status;
}

FramePtr NewFrame() {
    FramePtr frame(av_frame_alloc());
    if (!frame) throw std::bad_alloc();
    return frame;
}

PacketPtr NewPacket() {
    PacketPtr packet(av_packet_alloc());
    if (!packet) throw std::bad_alloc();
    return packet;
}

const AVCodec& FindEncoder(const char* name) {
    const AVCodec* codec = avcodec_find_encoder_by_name(name);
    if (codec == nullptr) {
        throw std::runtime_error(std::string("this FFmpeg has no ") + name + " encoder, which the video needs");
    }
    return *codec;
}

StreamOutput::StreamOutput(std::ostream& out) : out_(out) {
    auto* buffer = static_cast<unsigned char*>(av_malloc(kOutputBufferBytes));
    if (buffer == nullptr) throw std::bad_alloc();
    // Write flag 1 and no read callback; `this` is the opaque pointer, so the object must stay
    // where it is while the context lives, which the deleted copy operations help keep.
    context_ = avio_alloc_context(buffer, kOutputBufferBytes, 1, this, nullptr, Write, Seek);
    if (context_ == nullptr) {
        av_free(buffer);
        throw std::bad_alloc();
    }
}

StreamOutput::~StreamOutput() {
    // The buffer is freed through the context, since AVIO may replace the buffer it was given with
    // one of its own.
    av_freep(&context_->buffer);
    avio_context_free(&context_);
}

}  // namespace zavro::ffmpeg
