/*
 * Recipe source files register themselves at static initialisation, and AllRecipes hands them out
 * sorted by file name, so the order of the files made does not depend on link order.
 */
#include "data/Recipes.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace zavro::data {
namespace {

std::vector<Recipe>& Registry() {
    // A function-local static is built on first use, so registrations from other files' static
    // objects find it ready whatever the initialisation order.
    static std::vector<Recipe> recipes;
    return recipes;
}

}  // namespace

RecipeRegistration::RecipeRegistration(const char* name, FileBytes (*make)()) { Registry().push_back({name, make}); }

std::vector<Recipe> AllRecipes() {
    std::vector<Recipe> recipes = Registry();
    std::sort(recipes.begin(), recipes.end(), [](const Recipe& a, const Recipe& b) { return a.name < b.name; });
    return recipes;
}

std::string SourceDirectory() { return ZAVRO_DATA_SOURCE_DIR; }

std::string ReadSourceFile(const std::string& path) {
    const std::string fullPath = SourceDirectory() + "/" + path;
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + fullPath);
    std::string contents{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Checked again after reading, so an error partway through the file is reported as well.
    if (in.bad()) throw std::runtime_error("cannot read " + fullPath);
    return contents;
}

}  // namespace zavro::data
