// zavro-datagen: makes the show's data files from their recipes, deterministically. A file
// whose bytes are already right is left untouched, so its modification time says when its
// contents last changed. With --title-hash-source it writes instead the C++ source that lets
// the hosts recognise the title picture it makes by its contents.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

#include "data/Recipes.h"
#include "driver/ShowRun.h"
#include "host/headless/Fnv.h"
#include "host/headless/HeadlessHost.h"
#include "host/headless/MemoryDataFolder.h"
#include "host/headless/OutputFile.h"

namespace {

bool SameContents(const std::filesystem::path& path, const zavro::data::FileBytes& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const zavro::data::FileBytes existing{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return existing == bytes;
}

// Put in place whole, so an interrupted build never leaves half a data file under its name.
void WriteWhole(const std::filesystem::path& path, const zavro::data::FileBytes& bytes) {
    zavro::OutputFile file(path);
    file.Stream().write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.Commit();
}

constexpr std::string_view kTitlePicture = "ZAVRO.001";

// The bytes of the file `name` as its recipe makes them; throws when no recipe makes it.
zavro::data::FileBytes MakeFile(zavro::HeadlessHost& host, const zavro::data::Recipe& recipe) {
    const zavro::ShowRun run(host);
    return recipe.make();
}

// The title picture's size and hash as a C++ source defining kShippedTitlePicture.
std::string TitleHashSource(const zavro::data::FileBytes& picture) {
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx",
                  static_cast<unsigned long long>(zavro::Fnv1a(zavro::kFnvOffset, picture)));
    return "// Made by zavro-datagen --title-hash-source: the title picture the build ships.\n"
           "#include \"host/titlemenu/ShippedTitlePicture.h\"\n"
           "namespace zavro {\n"
           "const ShippedTitlePicture kShippedTitlePicture{" +
           std::to_string(picture.size()) + ", 0x" + hash + "ull};\n}  // namespace zavro\n";
}

}  // namespace

int main(int argc, char** argv) {
    const bool titleHash = argc == 3 && std::string_view(argv[1]) == "--title-hash-source";
    if (argc != 2 && !titleHash) {
        std::cerr << "usage: zavro-datagen OUTPUT-DIRECTORY\n"
                     "       zavro-datagen --title-hash-source FILE.cpp\n";
        return 2;
    }
    try {
        // Pictures are drawn with the show's own services, on a machine of their own that
        // reads no files.
        zavro::MemoryDataFolder noFiles;
        zavro::HeadlessHost host(noFiles);
        if (titleHash) {
            for (const auto& recipe : zavro::data::AllRecipes()) {
                if (recipe.name != kTitlePicture) continue;
                const std::string source = TitleHashSource(MakeFile(host, recipe));
                const std::filesystem::path path = argv[2];
                if (!SameContents(path, zavro::data::FileBytes(source.begin(), source.end()))) {
                    WriteWhole(path, zavro::data::FileBytes(source.begin(), source.end()));
                }
                return 0;
            }
            throw std::runtime_error("no recipe makes the title picture");
        }
        const std::filesystem::path output = argv[1];
        std::filesystem::create_directories(output);
        for (const auto& recipe : zavro::data::AllRecipes()) {
            const zavro::data::FileBytes bytes = MakeFile(host, recipe);
            const auto path = output / recipe.name;
            if (!SameContents(path, bytes)) WriteWhole(path, bytes);
        }
    } catch (const std::exception& error) {
        std::cerr << "zavro-datagen: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
