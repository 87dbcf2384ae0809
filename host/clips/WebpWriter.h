#pragma once

// Writes a clip as a lossless animated WebP: every retrace kept, exact to the colour, each
// frame's time set explicitly (see WebpTiming); a retrace that repeats the one before only
// lengthens its frame. It loops forever. The file appears under its name once committed (see
// OutputFile).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "host/clips/ClipPicture.h"
#include "host/clips/ClipWriter.h"
#include "host/headless/OutputFile.h"

struct WebPAnimEncoder;

namespace zavro {

class WebpWriter final : public ClipWriter {
public:
    // `size` is the clip's, or nothing for the first frame's screen's default (see ClipSizeFor).
    // Throws std::runtime_error when the file cannot be created.
    WebpWriter(const std::string& path, const std::optional<std::pair<int, int>>& size);
    ~WebpWriter() override;
    WebpWriter(const WebpWriter&) = delete;
    WebpWriter& operator=(const WebpWriter&) = delete;

    void AddFrame(std::int64_t index, const Frame& frame) override;
    void Complete(std::int64_t retraces) override;
    void Commit() override;
    std::string Summary() const override;

private:
    struct EncoderDelete {
        void operator()(WebPAnimEncoder* encoder) const;
    };

    void Fail(const char* what) const;

    OutputFile file_;
    std::optional<std::pair<int, int>> askedSize_;
    std::unique_ptr<WebPAnimEncoder, EncoderDelete> encoder_;
    std::optional<ClipPicture> previous_;
    ClipPicture picture_;
    std::int64_t frames_ = 0;
};

}  // namespace zavro
