#pragma once

// Text the page's entry points hand to the page: it lives until the next call that returns
// text, long enough for the page to read it.

#include <string>
#include <utility>

namespace zavro {

inline const char* KeptText(std::string text) {
    static std::string kept;
    kept = std::move(text);
    return kept.c_str();
}

}  // namespace zavro
