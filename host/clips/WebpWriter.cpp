/*
 * Feeds each retrace's picture to libwebp's animation encoder with its millisecond timestamp, then
 * writes the assembled file. The first AddFrame fixes the clip's size and creates the encoder.
 * Every AddFrame renders into picture_, skips the retrace when its colours match previous_, and
 * otherwise copies it into a WebPPicture to encode losslessly. Complete adds the end time,
 * assembles the bytes and completes the output, which Commit then puts in place.
 */
#include "host/clips/WebpWriter.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <stdexcept>

#include "host/clips/ClipSize.h"
#include "host/clips/WebpTiming.h"

namespace zavro {
namespace {

// libwebp's lossless effort, 0 to 9: 9 makes the disc's clip a few percent smaller than 6 at
// many times the time.
constexpr int kLosslessLevel = 6;

// WebPPictureFree releases only the picture's buffers, so this deleter may own a picture that
// lives on the stack.
struct PictureFree {
    void operator()(WebPPicture* picture) const { WebPPictureFree(picture); }
};

// Owns the assembled bytes and clears them however Complete is left, including when Fail throws.
struct WebpBytes {
    WebPData data;
    WebpBytes() { WebPDataInit(&data); }
    ~WebpBytes() { WebPDataClear(&data); }
    WebpBytes(const WebpBytes&) = delete;
    WebpBytes& operator=(const WebpBytes&) = delete;
};

}  // namespace

void WebpWriter::EncoderDelete::operator()(WebPAnimEncoder* encoder) const { WebPAnimEncoderDelete(encoder); }

WebpWriter::WebpWriter(const std::string& path, const std::optional<std::pair<int, int>>& size)
    : file_(path), askedSize_(size) {}

WebpWriter::~WebpWriter() = default;

void WebpWriter::Fail(const char* what) const {
    // Before the encoder exists, the only reason reported is out of memory.
    const char* reason = encoder_ ? WebPAnimEncoderGetError(encoder_.get()) : "out of memory";
    throw std::runtime_error(file_.Target().string() + ": cannot " + what + ": " + reason);
}

void WebpWriter::AddFrame(std::int64_t index, const Frame& frame) {
    if (!encoder_) {
        const auto [width, height] = ClipSizeFor(frame.screen, askedSize_);
        WebPAnimEncoderOptions options;
        if (!WebPAnimEncoderOptionsInit(&options)) Fail("begin the WebP");
        // A loop count of 0 makes the animation loop forever.
        options.anim_params.loop_count = 0;
        encoder_.reset(WebPAnimEncoderNew(width, height, &options));
        if (!encoder_) Fail("begin the WebP");
        // picture_ takes the clip's size here, and MakeClipPicture renders every later retrace at
        // that size.
        picture_.width = width;
        picture_.height = height;
    }
    MakeClipPicture(frame, picture_.width, picture_.height, picture_);
    // A skipped retrace adds no frame. The frame before it lasts until the next timestamp added,
    // so that frame simply lengthens.
    if (previous_ && SameColors(*previous_, picture_)) return;
    WebPConfig config;
    if (!WebPConfigInit(&config) || !WebPConfigLosslessPreset(&config, kLosslessLevel)) Fail("set up the encoder");
    WebPPicture picture;
    if (!WebPPictureInit(&picture)) Fail("set up the encoder");
    picture.use_argb = 1;
    picture.width = picture_.width;
    picture.height = picture_.height;
    if (!WebPPictureAlloc(&picture)) Fail("make a picture");
    // Frees the pixel buffer whichever way AddFrame is left, including when Fail throws.
    const std::unique_ptr<WebPPicture, PictureFree> owned(&picture);
    for (int y = 0; y < picture.height; ++y) {
        const auto row = picture_.colors.begin() + static_cast<std::ptrdiff_t>(y) * picture.width;
        // Rows are copied one at a time because argb_stride may exceed the width. Setting the top
        // byte to 0xFF makes every pixel opaque.
        std::transform(row, row + picture.width, picture.argb + y * picture.argb_stride,
                       [](std::uint32_t color) { return 0xFF000000u | color; });
    }
    // For example, retrace 10 starts at 10 / 7 * 100 + 43 = 143 ms.
    if (!WebPAnimEncoderAdd(encoder_.get(), &picture, static_cast<int>(WebpTimestamp(index)), &config)) {
        Fail("encode a frame");
    }
    previous_ = picture_;
    ++frames_;
}

void WebpWriter::Complete(std::int64_t retraces) {
    if (!encoder_) throw std::runtime_error(file_.Target().string() + ": no frame to write");
    // The null picture gives the last frame its end time: a 7-retrace clip ends at 100 ms.
    if (!WebPAnimEncoderAdd(encoder_.get(), nullptr, static_cast<int>(WebpTimestamp(retraces)), nullptr)) {
        Fail("end the WebP");
    }
    WebpBytes bytes;
    if (!WebPAnimEncoderAssemble(encoder_.get(), &bytes.data)) Fail("put the WebP together");
    file_.Stream().write(reinterpret_cast<const char*>(bytes.data.bytes),
                         static_cast<std::streamsize>(bytes.data.size));
    file_.Complete();
}

void WebpWriter::Commit() { file_.Commit(); }

std::string WebpWriter::Summary() const { return std::to_string(frames_) + " frames"; }

}  // namespace zavro
