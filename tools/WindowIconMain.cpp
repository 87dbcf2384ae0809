// zavro-window-icon: writes the window's icon as a C++ source, SIDE x SIDE pixels made as the
// desktop icon is, so the program carries its icon and shows it wherever it is run from.

#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <stdexcept>
#include <string>

#include "tools/IconPicture.h"

int main(int argc, char** argv) {
    // Any count other than exactly three arguments prints the usage and exits with status 2.
    if (argc != 4) {
        std::cerr << "usage: zavro-window-icon DATA_DIR OUT_CPP SIDE\n"
                     "Writes the window icon, SIDE x SIDE pixels from the title picture in DATA_DIR, as the\n"
                     "definition of kWindowIconPixels (apps/WindowIconPixels.h).\n";
        return 2;
    }
    namespace fs = std::filesystem;
    using namespace zavro::icon;
    const fs::path data = argv[1];
    const fs::path out = argv[2];
    try {
        // std::stoi throws on text without a leading number, and that is caught below as status 1;
        // it also stops at the first non-digit, so "16px" is read as 16.
        const int side = std::stoi(argv[3]);
        const zavro::RgbImage square = IconSquare(ReadFileBytes(data / "ZAVRO.001"), ReadFileBytes(data / "ZAVRO.002"));
        const zavro::RgbImage icon = IconOfSide(square, side);
        // The source is written to OUT_CPP.partial and renamed into place only after a good close,
        // so OUT_CPP never holds half a file.
        const fs::path partial = out.string() + ".partial";
        std::ofstream source(partial);
        // The static_assert makes the generated file fail to compile when SIDE differs from
        // kWindowIconSide.
        source << "// Made by zavro-window-icon from the title picture.\n"
                  "#include \"apps/WindowIconPixels.h\"\n\n"
                  "namespace zavro {\n\n"
                  "static_assert(kWindowIconSide == "
               << side
               << ");\n\n"
                  "const std::array<std::uint32_t, kWindowIconSide * kWindowIconSide> kWindowIconPixels = {{\n"
               << std::hex << std::setfill('0');
        // The pixels are three bytes each, red, green then blue, packed as 0xRRGGBB: (255, 128, 0)
        // is written as 0xff8000. A line break follows every eighth value.
        for (std::size_t pixel = 0; pixel < icon.pixels.size() / 3; ++pixel) {
            const std::uint32_t value = static_cast<std::uint32_t>(icon.pixels[pixel * 3]) << 16 |
                                        static_cast<std::uint32_t>(icon.pixels[pixel * 3 + 1]) << 8 |
                                        icon.pixels[pixel * 3 + 2];
            source << "0x" << std::setw(6) << value << ((pixel + 1) % 8 == 0 ? ",\n" : ", ");
        }
        source << "}};\n\n}  // namespace zavro\n";
        source.close();
        if (!source) throw std::runtime_error("cannot write " + partial.string());
        fs::rename(partial, out);
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "zavro-window-icon: " << error.what() << '\n';
        return 1;
    }
}
