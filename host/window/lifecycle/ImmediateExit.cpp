#include "host/window/lifecycle/ImmediateExit.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>

#include "host/audio/SdlAudioOutput.h"
#include "host/messages/ProgramMessages.h"

namespace zavro {
namespace {

// Straight to the file, past the standard streams: their lock may belong to the thread that
// keeps the program from ending.
void WriteToStandardError(std::string_view text) noexcept {
    while (!text.empty()) {
        const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        // Nowhere left to say it; the exit status still does.
        if (written <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace

void SayAtOnce(std::string_view reason) noexcept {
    // Put together without allocating, and written in one piece so that no other output lands
    // inside the line.
    const std::string_view prefix = MessagePrefix();
    std::array<char, 256> line{};
    const std::size_t reasonLength = std::min(reason.size(), line.size() - prefix.size() - 1);
    char* end = std::copy(prefix.begin(), prefix.end(), line.begin());
    end = std::copy_n(reason.begin(), reasonLength, end);
    *end++ = '\n';
    WriteToStandardError({line.data(), static_cast<std::size_t>(end - line.data())});
}

void ExitAtOnce(SdlAudioOutput& audio, std::string_view reason, int exitCode) noexcept {
    audio.Silence();
    SayAtOnce(reason);
    std::_Exit(exitCode);
}

}  // namespace zavro
