// Reads the display adapter's 8 x 8 and 8 x 16 fonts and its default palettes out of a VGA
// BIOS image and writes them as a C++ source file. The tables are found by their content,
// not by fixed offsets, so any faithful BIOS build will do.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// "A" as every code page 437 adapter font draws it, and where "A" sits in each font.
const Bytes kCapitalA8 = {0x30, 0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0x00};
const Bytes kCapitalA16 = {0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE,
                           0xC6, 0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00, 0x00};
// The text modes' 64-entry table begins with the eight colours of the low intensity set
// and then dark blue (0, 0, 21); the graphics table begins with the sixteen colours of the
// text screen (entry 6 brown) followed by the grey ramp from 0.
const Bytes kTextPaletteStart = {0,  0,  0,  0, 0, 42, 0, 42, 0,  0,  42, 42, 42, 0,
                                 0,  42, 0,  42, 42, 42, 0, 42, 42, 42, 0,  0,  21};
const Bytes kGraphicsPaletteStart = {
    0,  0,  0,  0,  0,  42, 0,  42, 0,  0,  42, 42, 42, 0,  0,  42, 0,  42, 42, 21, 0,  42, 42, 42,
    21, 21, 21, 21, 21, 63, 21, 63, 21, 21, 63, 63, 63, 21, 21, 63, 21, 63, 63, 63, 21, 63, 63, 63,
    0,  0,  0,  5,  5,  5,  8,  8,  8};

Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The table of `size` bytes in which `marker` stands at `markerOffset`.
Bytes FindTable(const Bytes& image, const Bytes& marker, std::size_t markerOffset, std::size_t size,
                const char* what) {
    auto at = image.begin();
    while ((at = std::search(at, image.end(), marker.begin(), marker.end())) != image.end()) {
        const auto found = static_cast<std::size_t>(at - image.begin());
        if (found >= markerOffset && found - markerOffset + size <= image.size()) {
            const auto start = image.begin() + static_cast<std::ptrdiff_t>(found - markerOffset);
            return Bytes(start, start + static_cast<std::ptrdiff_t>(size));
        }
        ++at;
    }
    throw std::runtime_error(std::string("the BIOS image has no ") + what);
}

void WriteArray(std::ostream& out, const char* name, const Bytes& bytes) {
    out << "const std::array<std::uint8_t, " << bytes.size() << "> " << name << " = {";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out << (i % 16 == 0 ? "\n    " : " ") << static_cast<int>(bytes[i]) << ',';
    }
    out << "\n};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: zavro-biostables VGA-BIOS-IMAGE OUTPUT.cpp\n";
        return 2;
    }
    try {
        const Bytes image = ReadFile(argv[1]);
        const Bytes font8 = FindTable(image, kCapitalA8, 'A' * 8, 256 * 8, "8 x 8 font");
        const Bytes font16 = FindTable(image, kCapitalA16, 'A' * 16, 256 * 16, "8 x 16 font");
        const Bytes textPalette = FindTable(image, kTextPaletteStart, 0, 64 * 3, "text palette");
        const Bytes graphicsPalette =
            FindTable(image, kGraphicsPaletteStart, 0, 256 * 3, "256-colour palette");

        std::ostringstream out;
        out << "// Generated from " << argv[1] << " by zavro-biostables; do not edit.\n"
            << "#include \"port/BiosTables.h\"\n\nnamespace zavro {\n\n";
        WriteArray(out, "Font8x8", font8);
        WriteArray(out, "Font8x16", font16);
        WriteArray(out, "TextModePalette", textPalette);
        WriteArray(out, "GraphicsModePalette", graphicsPalette);
        out << "}  // namespace zavro\n";

        std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
        file << out.str();
        if (!file.flush()) throw std::runtime_error(std::string("cannot write ") + argv[2]);
    } catch (const std::exception& error) {
        std::cerr << "zavro-biostables: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
