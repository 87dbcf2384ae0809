#pragma once

#include <cstdint>
#include <string>

namespace zavro {

// The next pending key without waiting: a one-character text for a key with a character
// code, code 0 and the scan code for one without (function and cursor keys), or the empty
// text when no key is pending.
std::string ReadKey();

// How many empty polls in a row, with nothing else happening between them, the show makes
// before the host treats it as waiting for a key.
inline constexpr int kIdlePollRun = 16;

// What the keyboard poll remembers between calls to tell a waiting show from a busy one.
struct KeyboardPoll {
    int emptyPollRun = 0;
    std::uint64_t changesAtLastEmptyPoll = 0;
    std::int64_t retraceAtLastEmptyPoll = -1;
};

}  // namespace zavro
