#pragma once

// Trace fields are written as JSON; a text in them is quoted with its quotes and
// backslashes escaped.

#include <string>
#include <string_view>

namespace zavro {

inline std::string JsonString(std::string_view text) {
    std::string json = "\"";
    for (const char character : text) {
        if (character == '"' || character == '\\') json += '\\';
        json += character;
    }
    return json + '"';
}

}  // namespace zavro
