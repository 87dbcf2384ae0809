#include "data/Recipes.h"

#include <algorithm>

namespace zavro::data {
namespace {

std::vector<Recipe>& Registry() {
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

}  // namespace zavro::data
