#include "apps/ExitStatuses.h"

#include <algorithm>

namespace zavro::cli {
namespace {

// The words of `text` in lines that begin at column `indent` and end by column `width`; a
// word longer than a line has a line of its own.
std::string Wrapped(std::string_view text, std::size_t indent, std::size_t width) {
    std::string lines;
    std::size_t column = indent;
    bool lineEmpty = true;
    while (!text.empty()) {
        const auto end = text.find(' ');
        const std::string_view word = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (word.empty()) continue;
        if (!lineEmpty && column + 1 + word.size() > width) {
            lines += "\n" + std::string(indent, ' ');
            column = indent;
            lineEmpty = true;
        }
        if (!lineEmpty) {
            lines += ' ';
            ++column;
        }
        lines += word;
        column += word.size();
        lineEmpty = false;
    }
    return lines;
}

}  // namespace

std::string ExitStatusHelp(std::span<const ExitStatus> statuses, std::size_t width) {
    std::size_t widest = 0;
    for (const ExitStatus& entry : statuses) widest = std::max(widest, entry.status.size());
    // Two spaces, the status, and at least two more before the meaning.
    const std::size_t meaningColumn = 2 + widest + 2;
    std::string help = "Exit status:\n";
    for (const ExitStatus& entry : statuses) {
        help += "  " + std::string(entry.status) + std::string(meaningColumn - 2 - entry.status.size(), ' ') +
                Wrapped(entry.meaning, meaningColumn, width) + "\n";
    }
    return help;
}

}  // namespace zavro::cli
