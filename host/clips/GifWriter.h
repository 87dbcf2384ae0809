#pragma once

// Writes a clip as an animated GIF whose every colour is exact: each frame is indexed with the
// DAC of its retrace. The first frame's palette is the file's global table; a frame whose
// palette differs from it carries a local one. A frame is written only when its colours
// change, and then only the rectangle whose colours changed. It loops forever, at 50 frames a
// second at most (see GifPacing). The file appears under its name once committed (see
// OutputFile).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "host/clips/ClipPicture.h"
#include "host/clips/ClipWriter.h"
#include "host/clips/GifFrames.h"
#include "host/headless/OutputFile.h"

struct GifFileType;

namespace zavro {

class GifWriter final : public ClipWriter {
public:
    // `size` is the clip's, or nothing for the first frame's screen's default (see ClipSizeFor).
    // Throws std::runtime_error when the file cannot be created.
    GifWriter(const std::string& path, const std::optional<std::pair<int, int>>& size);
    ~GifWriter() override;
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    void AddFrame(std::int64_t index, const Frame& frame) override;
    void Complete(std::int64_t retraces) override;
    void Commit() override;
    std::string Summary() const override;

    // Frames written so far, and how many retraces left out to keep 50 frames a second showed
    // a picture no frame shows.
    std::int64_t Frames() const { return writtenFrames_; }
    std::int64_t LostPictures() const { return frames_.LostPictures(); }

private:
    struct GifClose {
        void operator()(GifFileType* gif) const;
    };

    void Write(const ClipPicture& picture, int centiseconds);
    void Begin(const ClipPicture& first);
    void Check(int status, const char* what) const;

    OutputFile file_;
    std::unique_ptr<GifFileType, GifClose> gif_;
    GifFrames frames_;
    // The picture the file shows after its last frame written.
    std::optional<ClipPicture> written_;
    ColorTable global_{};
    std::int64_t writtenFrames_ = 0;
};

}  // namespace zavro
