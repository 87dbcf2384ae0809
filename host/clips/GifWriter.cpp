/*
 * Turns the pictures that frames_ passes back, each with its delay in centiseconds, into GIF
 * frames through giflib. The first picture opens the file: its size and palette become the screen
 * and the global table, followed by the loop-forever block. Each picture is cut down to the
 * rectangle ChangedRect finds against the last one written. IndexRect then maps that rectangle to
 * indices, leaving unchanged pixels transparent and using either the global table or a local one.
 * Complete flushes frames_, closes the giflib file and completes the output, which Commit then
 * puts in place.
 */
#include "host/clips/GifWriter.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <span>
#include <stdexcept>
#include <vector>

namespace zavro {
namespace {

struct ColorMapFree {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using ColorMap = std::unique_ptr<ColorMapObject, ColorMapFree>;

// Colours are 0xRRGGBB, so the shifts and byte casts take red, green and blue. Five colours give a
// table of 8 entries, and its last three stay zero.
ColorMap MakeColorMap(std::span<const std::uint32_t> colors) {
    // A table holds a power of two of colours, at least two.
    std::vector<GifColorType> table(std::max<std::size_t>(2, std::bit_ceil(colors.size())));
    for (std::size_t entry = 0; entry < colors.size(); ++entry) {
        table[entry] = {static_cast<GifByteType>(colors[entry] >> 16), static_cast<GifByteType>(colors[entry] >> 8),
                        static_cast<GifByteType>(colors[entry])};
    }
    ColorMap map(GifMakeMapObject(static_cast<int>(table.size()), table.data()));
    // GifMakeMapObject gives null when it cannot allocate the map.
    if (!map) throw std::bad_alloc();
    return map;
}

// A frame's rectangle as the GIF holds it: an index a pixel into the global table or the
// frame's own, and the index that leaves the pixel shown before, if any.
struct IndexedRect {
    std::vector<GifPixelType> pixels;
    std::optional<int> transparent;
    std::vector<std::uint32_t> localColors;  // empty: the global table
};

// Pixels whose colour the file already shows are left transparent where an index is free for
// it: they then cost the encoder long runs of one code instead of the picture's detail. A frame
// whose other colours the global table shows is drawn with it; any other carries a table of its
// own, of only the colours it shows, as the smaller the table, the shorter the codes.
IndexedRect IndexRect(const ClipPicture* shown, const ClipPicture& picture, const ClipRect& rect,
                      const ColorTable& global, bool leaveShown) {
    const auto pixelAt = [&](int x, int y) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) + static_cast<std::size_t>(x);
    };
    // A pixel is kept, and so left for the picture underneath to show through, only when leaving
    // is asked for, a picture is already shown, and the pixel's colour there matches.
    const auto kept = [&](std::size_t pixel) {
        return leaveShown && shown != nullptr && shown->ColorAt(pixel) == picture.ColorAt(pixel);
    };
    // places maps each palette entry to its position in used, or -1 for an entry that no drawn
    // pixel uses. used lists the entries in the order they are first met.
    std::array<int, 256> places{};
    places.fill(-1);
    std::vector<std::uint8_t> used;
    bool anyKept = false;
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        for (int x = rect.x; x < rect.x + rect.width; ++x) {
            const std::size_t pixel = pixelAt(x, y);
            if (kept(pixel)) {
                anyKept = true;
                continue;
            }
            const std::uint8_t entry = picture.entries[pixel];
            if (places[entry] >= 0) continue;
            places[entry] = static_cast<int>(used.size());
            used.push_back(entry);
        }
    }
    // With all 256 entries in use, no index is left for transparency. The rectangle is therefore
    // indexed again with leaveShown false, so kept is false for every pixel.
    if (anyKept && used.size() == places.size()) return IndexRect(shown, picture, rect, global, false);
    IndexedRect indexed;
    // This also holds when used is empty, as when every pixel is kept, so the global table is then
    // chosen.
    const bool useGlobal =
        std::ranges::all_of(used, [&](std::uint8_t entry) { return picture.palette[entry] == global[entry]; });
    if (useGlobal) {
        // The transparent index is the lowest entry that no drawn pixel uses: if the drawn pixels
        // use entries 0, 1 and 3, it is 2.
        if (anyKept) indexed.transparent = static_cast<int>(std::ranges::find(places, -1) - places.begin());
    } else {
        std::ranges::transform(used, std::back_inserter(indexed.localColors),
                               [&](std::uint8_t entry) { return picture.palette[entry]; });
        // In a local table the transparent index comes after the colours used, and its own colour
        // is never shown. Because of the recursion above, used has at most 255 entries here, so
        // the table stays within 256.
        if (anyKept) {
            indexed.transparent = static_cast<int>(indexed.localColors.size());
            indexed.localColors.push_back(0);
        }
    }
    indexed.pixels.reserve(static_cast<std::size_t>(rect.width) * static_cast<std::size_t>(rect.height));
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        for (int x = rect.x; x < rect.x + rect.width; ++x) {
            const std::size_t pixel = pixelAt(x, y);
            const std::uint8_t entry = picture.entries[pixel];
            // Rows go out one after another, width times height indices in all, which is what the
            // single EGifPutLine call below takes.
            indexed.pixels.push_back(static_cast<GifPixelType>(kept(pixel) ? *indexed.transparent
                                                               : useGlobal ? entry
                                                                           : places[entry]));
        }
    }
    return indexed;
}

// This is giflib's output callback. UserData is the stream given to EGifOpen, and returning 0
// instead of count lets giflib see that a write failed.
int WriteToFile(GifFileType* gif, const GifByteType* bytes, int count) {
    auto& out = *static_cast<std::ostream*>(gif->UserData);
    out.write(reinterpret_cast<const char*>(bytes), count);
    return out ? count : 0;
}

}  // namespace

// Closes a file that is still open, as when the writer is destroyed before Complete. The error
// code is not looked at.
void GifWriter::GifClose::operator()(GifFileType* gif) const {
    int error = 0;
    EGifCloseFile(gif, &error);
}

// frames_ calls Write for each frame it writes, passing the frame's delay, through a lambda that
// captures this.
GifWriter::GifWriter(const std::string& path, const std::optional<std::pair<int, int>>& size)
    : file_(path),
      frames_(size, [this](const ClipPicture& picture, int centiseconds) { Write(picture, centiseconds); }) {}

GifWriter::~GifWriter() = default;

void GifWriter::Check(int status, const char* what) const {
    if (status == GIF_OK) return;
    // file_.CheckWrites is asked first, before the giflib reason is reported. When gif_ was never
    // opened, the reason given is giflib's out-of-memory text.
    file_.CheckWrites();
    throw std::runtime_error(file_.Target().string() + ": cannot write the GIF's " + what + ": " +
                             GifErrorString(gif_ ? gif_->Error : D_GIF_ERR_NOT_ENOUGH_MEM));
}

void GifWriter::AddFrame(std::int64_t index, const Frame& frame) { frames_.AddFrame(index, frame); }

void GifWriter::Begin(const ClipPicture& first) {
    int error = 0;
    gif_.reset(EGifOpen(&file_.Stream(), WriteToFile, &error));
    if (!gif_) throw std::runtime_error(file_.Target().string() + ": cannot begin the GIF: " + GifErrorString(error));
    // GIF89 is needed for the application extension written below and for the graphics control
    // extension that each frame carries.
    EGifSetGifVersion(gif_.get(), true);
    global_ = first.palette;
    const ColorMap globalMap = MakeColorMap(global_);
    // The screen takes the first picture's size, with 8 bits of colour resolution and background
    // index 0.
    Check(EGifPutScreenDesc(gif_.get(), first.width, first.height, 8, 0, globalMap.get()), "screen");
    // The browsers' way of saying "loop forever": NETSCAPE2.0, sub-block 1, zero repeats.
    static const GifByteType kLoopName[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    // Sub-block id 1, followed by the repeat count 0 as two little-endian bytes.
    static const GifByteType kLoopForever[] = {1, 0, 0};
    Check(EGifPutExtensionLeader(gif_.get(), APPLICATION_EXT_FUNC_CODE), "loop");
    Check(EGifPutExtensionBlock(gif_.get(), sizeof kLoopName, kLoopName), "loop");
    Check(EGifPutExtensionBlock(gif_.get(), sizeof kLoopForever, kLoopForever), "loop");
    Check(EGifPutExtensionTrailer(gif_.get()), "loop");
}

void GifWriter::Write(const ClipPicture& picture, int centiseconds) {
    if (!gif_) Begin(picture);
    // The first frame covers the whole picture. A later frame covers only the rectangle
    // ChangedRect reports, or a single pixel at the corner when it reports none, so that the
    // frame's delay is still written.
    const ClipRect rect =
        (written_ ? ChangedRect(*written_, picture) : std::nullopt)
            .value_or(written_ ? ClipRect{0, 0, 1, 1} : ClipRect{0, 0, picture.width, picture.height});
    IndexedRect indexed = IndexRect(written_ ? &*written_ : nullptr, picture, rect, global_, true);
    // DISPOSE_DO_NOT leaves each frame on screen, so the next frame's transparent pixels show it.
    // This is why written_ is taken as what the file shows.
    GraphicsControlBlock control{.DisposalMode = DISPOSE_DO_NOT,
                                 .UserInputFlag = false,
                                 .DelayTime = centiseconds,
                                 .TransparentColor = indexed.transparent.value_or(NO_TRANSPARENT_COLOR)};
    GifByteType extension[4];
    const std::size_t length = EGifGCBToExtension(&control, extension);
    Check(EGifPutExtension(gif_.get(), GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension), "frame timing");
    // A null map tells EGifPutImageDesc that the frame uses the global table.
    const ColorMap local = indexed.localColors.empty() ? nullptr : MakeColorMap(indexed.localColors);
    Check(EGifPutImageDesc(gif_.get(), rect.x, rect.y, rect.width, rect.height, false, local.get()), "frame");
    Check(EGifPutLine(gif_.get(), indexed.pixels.data(), static_cast<int>(indexed.pixels.size())), "pixels");
    // The next frame's rectangle and its transparent pixels are judged against written_, so it
    // must become the picture just drawn.
    written_ = picture;
    ++writtenFrames_;
}

void GifWriter::Complete(std::int64_t retraces) {
    if (!frames_.HasFrames()) throw std::runtime_error(file_.Target().string() + ": no frame to write");
    // frames_.Complete writes the frames it still holds through Write, so this must come before
    // the file is closed.
    frames_.Complete(retraces);
    int error = 0;
    // release hands the handle to EGifCloseFile, so the deleter does not close it a second time.
    const int status = EGifCloseFile(gif_.release(), &error);
    if (status != GIF_OK) {
        file_.CheckWrites();
        throw std::runtime_error(file_.Target().string() + ": cannot end the GIF: " + GifErrorString(error));
    }
    file_.Complete();
}

void GifWriter::Commit() { file_.Commit(); }

std::string GifWriter::Summary() const {
    return std::to_string(writtenFrames_) + " frames, at most 50 a second; " + std::to_string(frames_.LostPictures()) +
           " retraces left out showed a picture of their own";
}

}  // namespace zavro
