#pragma once

// The name rule the data folders share: names come in upper case from a system that ignored
// case, so a file whose name differs only in ASCII case is the same file.

#include <algorithm>
#include <string_view>

namespace zavro {

inline bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace zavro
