/*
 * Keeps the program's name in a fixed constinit buffer and the output stream in an atomic pointer,
 * so both hold values before any code runs. Say builds each line first and takes the lock only to
 * write and flush it.
 */
#include "host/messages/ProgramMessages.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <iostream>
#include <mutex>

namespace zavro {
namespace {

constexpr std::string_view kSeparator = ": ";
constexpr std::size_t kMostNameLength = 63;

// "name: " in characters of its own, which a signal handler may read as they are.
struct Prefix {
    // Room for 63 name characters plus the two of ": ", which Set's cut keeps within.
    std::array<char, kMostNameLength + kSeparator.size()> characters{};
    std::size_t length = 0;

    constexpr void Set(std::string_view name) {
        name = name.substr(0, kMostNameLength);
        char* end = std::copy(name.begin(), name.end(), characters.begin());
        end = std::copy(kSeparator.begin(), kSeparator.end(), end);
        // The length counts the separator, which ProgramName strips again by its size.
        length = static_cast<std::size_t>(end - characters.data());
    }
};

constexpr Prefix MakePrefix(std::string_view name) {
    Prefix prefix;
    prefix.Set(name);
    return prefix;
}

constinit Prefix prefix = MakePrefix("zavro");
// Atomic, so a thread reading the stream while another sets it gets one whole pointer or the
// other.
constinit std::atomic<std::ostream*> stream{&std::cerr};
std::mutex lineLock;

}  // namespace

void SetProgramName(std::string_view name) { prefix.Set(name); }

std::string_view ProgramName() noexcept { return MessagePrefix().substr(0, prefix.length - kSeparator.size()); }

std::string_view MessagePrefix() noexcept { return {prefix.characters.data(), prefix.length}; }

void SetMessageStream(std::ostream& out) { stream = &out; }

std::ostream& MessageStream() { return *stream; }

std::string MessageLine(std::string_view text) {
    std::string line(MessagePrefix());
    line += text;
    line += '\n';
    return line;
}

void Say(std::ostream& out, std::string_view text) {
    // Built before locking, so the lock covers only the write and the flush.
    const std::string line = MessageLine(text);
    const std::lock_guard lock(lineLock);
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
    out.flush();
}

void Say(std::string_view text) { Say(MessageStream(), text); }

}  // namespace zavro
