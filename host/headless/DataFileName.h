#pragma once

// The name rule the data folders share: names come in upper case from a system that ignored
// case, so a file whose name differs only in ASCII case is the same file.

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

namespace zavro {

// The show reads ZAVRO.001 to ZAVRO.018.
inline constexpr int kDataFileCount = 18;

inline std::string DataFileName(int number) {
    char name[16];
    std::snprintf(name, sizeof name, "ZAVRO.%03d", number);
    return name;
}

inline bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace zavro
