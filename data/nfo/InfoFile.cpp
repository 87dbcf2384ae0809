// ZAVRO.NFO, the file the closing text sends the viewer to read: a text file as DOS kept
// them, in code page 437 with CR LF line ends and at most 80 columns, so it shows right
// with the adapter's font. Its words are kept readable in UTF-8, in data/nfo/nfo.txt.

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include "data/Recipes.h"
#include "host/present/Cp437.h"

namespace zavro::data {
namespace {

constexpr std::size_t kColumns = 80;

// One line of the source as code page 437; throws naming the line when the text screen could
// not show it as it stands.
std::string LineOfText(std::string_view utf8, int number) {
    const auto fault = [number](const std::string& what) {
        return std::invalid_argument("nfo/nfo.txt line " + std::to_string(number) + ": " + what);
    };
    std::string line;
    try {
        line = Cp437TextFromUtf8(utf8);
    } catch (const std::invalid_argument& error) {
        throw fault(error.what());
    }
    // A tab's width depends on the viewer; a lone carriage return would overprint the line.
    if (line.find_first_of("\t\r") != std::string::npos) throw fault("tab or carriage return");
    if (line.size() > kColumns) throw fault(std::to_string(line.size()) + " columns, more than 80");
    return line;
}

FileBytes MakeInfoFile() {
    const std::string source = ReadSourceFile("nfo/nfo.txt");
    std::string text;
    std::size_t start = 0;
    int number = 1;
    while (start < source.size()) {
        const std::size_t end = std::min(source.find('\n', start), source.size());
        text += LineOfText(std::string_view(source).substr(start, end - start), number);
        text += "\r\n";
        start = end + 1;
        ++number;
    }
    return {text.begin(), text.end()};
}

const RecipeRegistration kInfoFile{"ZAVRO.NFO", MakeInfoFile};

}  // namespace
}  // namespace zavro::data
