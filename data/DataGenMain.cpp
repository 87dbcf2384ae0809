// zavro-datagen: makes the show's data files from their recipes, deterministically. A file
// whose bytes are already right is left untouched, so its modification time says when its
// contents last changed.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "data/Recipes.h"
#include "driver/ShowRun.h"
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: zavro-datagen OUTPUT-DIRECTORY\n";
        return 2;
    }
    try {
        const std::filesystem::path output = argv[1];
        std::filesystem::create_directories(output);
        // Pictures are drawn with the show's own services, on a machine of their own that
        // reads no files.
        zavro::MemoryDataFolder noFiles;
        zavro::HeadlessHost host(noFiles);
        for (const auto& recipe : zavro::data::AllRecipes()) {
            const zavro::ShowRun run(host);
            const zavro::data::FileBytes bytes = recipe.make();
            const auto path = output / recipe.name;
            if (!SameContents(path, bytes)) WriteWhole(path, bytes);
        }
    } catch (const std::exception& error) {
        std::cerr << "zavro-datagen: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
