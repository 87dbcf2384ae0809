#pragma once

// The recipes from which the build makes the data files: each one a function that returns
// the bytes of one file, registered under the file's name by a RecipeRegistration object
// in its own source file.

#include <cstdint>
#include <string>
#include <vector>

namespace zavro::data {

using FileBytes = std::vector<std::uint8_t>;

struct Recipe {
    std::string name;
    FileBytes (*make)();
};

struct RecipeRegistration {
    RecipeRegistration(const char* name, FileBytes (*make)());
};

// Every registered recipe, in the order of their file names.
std::vector<Recipe> AllRecipes();

// Where the readable sources of the data (scores, tables, texts) are.
std::string SourceDirectory();

// The contents of the source `path`, relative to SourceDirectory(); throws
// std::runtime_error when it cannot be read.
std::string ReadSourceFile(const std::string& path);

}  // namespace zavro::data
