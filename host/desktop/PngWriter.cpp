/*
 * Encodes an RgbImage as an 8-bit RGB PNG into an OutputFile through libpng. WritePng builds the
 * row pointers, and EncodeRows runs libpng under setjmp, with WriteBytes feeding the file's
 * stream. libpng's errors reach a reason buffer in WritePng's frame through PngError. The path
 * overload wraps all of this in an OutputFile that it commits once complete.
 */
#include "host/desktop/PngWriter.h"

#include <png.h>

#include <cstdio>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "host/headless/OutputFile.h"

namespace zavro {
namespace {

constexpr std::size_t kReasonSize = 200;

[[noreturn]] void PngError(png_structp png, png_const_charp message) {
    auto* reason = static_cast<char*>(png_get_error_ptr(png));
    // At most kReasonSize - 1 characters are copied, so a long message is cut short, and
    // png_longjmp then lands at EncodeRows' setjmp.
    std::snprintf(reason, kReasonSize, "%s", message);
    png_longjmp(png, 1);
}

// libpng calls these from within EncodeRows, so they too hold no object with a destructor.
void WriteBytes(png_structp png, png_bytep bytes, png_size_t count) {
    auto* out = static_cast<std::ostream*>(png_get_io_ptr(png));
    if (!out->write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(count))) {
        // A stream failure becomes a libpng error, so the encode ends along the same longjmp path.
        png_error(png, "the write failed");
    }
}

void FlushBytes(png_structp) {}

// libpng reports errors by longjmp, so this part holds no object with a destructor.
bool EncodeRows(png_structp png, png_infop info, std::ostream& out, const RgbImage& image, png_bytepp rows) {
    // A nonzero setjmp return means PngError jumped back here, and the encode reports failure.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, &out, WriteBytes, FlushBytes);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_rows(png, rows, static_cast<png_uint_32>(image.height));
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

void WritePng(const std::string& path, const RgbImage& image) {
    OutputFile file(path);
    WritePng(file, image);
    file.Commit();
}

void WritePng(OutputFile& file, const RgbImage& image) {
    const std::string path = file.Target().string();

    char reason[kReasonSize] = "";
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, reason, PngError, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        // Either pointer may be null here, and both are released before the throw.
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("out of memory writing " + path);
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        // Rows lie width * 3 bytes apart, one byte per channel: in a 640-wide image row 2 starts
        // at byte 3840.
        rows[static_cast<std::size_t>(y)] =
            const_cast<png_bytep>(image.pixels.data() + static_cast<std::size_t>(y * image.width * 3));
    }
    const bool written = EncodeRows(png, info, file.Stream(), image, rows.data());
    png_destroy_write_struct(&png, &info);
    if (!written) {
        // A failed write says why in the stream's terms; anything else in libpng's.
        file.CheckWrites();
        throw std::runtime_error("cannot write " + path + ": " + reason);
    }
    // The file is marked done but not put in place; the path overload's Commit does that.
    file.Complete();
}

}  // namespace zavro
