// zavro-icon: makes the desktop icon from the title picture, in the sizes asked for, laid out
// as an icon theme: OUT_DIR/hicolor/NxN/apps/zavro.png.

#include <charconv>
#include <exception>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/desktop/PngWriter.h"
#include "tools/IconPicture.h"

namespace {

// Printed on its own when too few arguments are given, and after the message for a bad size.
constexpr const char* kUsage =
    "usage: zavro-icon DATA_DIR OUT_DIR SIZE...\n"
    "Makes the desktop icon, SIZE x SIZE pixels for each SIZE, from the title picture ZAVRO.001\n"
    "and its palette ZAVRO.002 in DATA_DIR.\n";

// A side of the icon in pixels; throws std::invalid_argument unless it is a whole number from
// 1 to 1024.
int ParseSize(std::string_view text) {
    int size = 0;
    // from_chars takes no leading plus sign or spaces and reports overflow as an error; the end
    // check rejects trailing text, so "64px" fails while "64" passes, and "-5" parses but fails
    // the range check.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    if (error != std::errc{} || end != text.data() + text.size() || size < 1 || size > 1024) {
        throw std::invalid_argument("'" + std::string(text) + "' is not an icon size from 1 to 1024");
    }
    return size;
}

}  // namespace

int main(int argc, char** argv) {
    // At least one SIZE must follow the two directories.
    if (argc < 4) {
        std::cerr << kUsage;
        return 2;
    }
    namespace fs = std::filesystem;
    using namespace zavro::icon;
    const fs::path data = argv[1];
    const fs::path out = argv[2];
    std::vector<int> sizes;
    try {
        // Every size is parsed before any file is read, so a bad size exits with status 2 and
        // writes nothing.
        for (int i = 3; i < argc; ++i) sizes.push_back(ParseSize(argv[i]));
    } catch (const std::invalid_argument& error) {
        std::cerr << "zavro-icon: " << error.what() << '\n' << kUsage;
        return 2;
    }
    try {
        // The picture and palette are read and cropped once, then scaled for each size.
        const zavro::RgbImage square = IconSquare(ReadFileBytes(data / "ZAVRO.001"), ReadFileBytes(data / "ZAVRO.002"));
        for (const int size : sizes) {
            const std::string name = std::to_string(size) + "x" + std::to_string(size);
            const fs::path folder = out / "hicolor" / name / "apps";
            // Creates OUT_DIR/hicolor/NxN/apps along with any missing parents; a folder that is
            // already there is not an error.
            fs::create_directories(folder);
            zavro::WritePng((folder / "zavro.png").string(), IconOfSide(square, size));
        }
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "zavro-icon: " << error.what() << '\n';
        return 1;
    }
}
