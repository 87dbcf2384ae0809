#pragma once

// ZAVRO.NFO, the text file installed with the data files, shown on a terminal: its code
// page 437 bytes and DOS line ends become UTF-8 with line feeds.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace zavro {

inline constexpr std::string_view kNfoFileName = "ZAVRO.NFO";

// The most ZAVRO.NFO may hold. The text is a few kilobytes; a file far past that is no text
// worth reading whole into memory.
inline constexpr std::int64_t kMaxNfoBytes = 1ll << 20;

// The text of ZAVRO.NFO in `dataFolder`, found under the data folder's name rules, as UTF-8:
// each CR LF becomes a line feed, and the text ends at a DOS end-of-file mark (code 26).
// Throws std::runtime_error naming the file and the reason when it cannot be read, or when
// it holds more than kMaxNfoBytes.
std::string ReadNfoText(const std::filesystem::path& dataFolder);

// Prints the text of ZAVRO.NFO from the folder the show reads its data files from (the one
// asked for with --data, when `requested`) on `out`, and returns the exit status: 0, or 1
// after one line on `err` saying why it could not be shown. A requested folder that does not
// exist is a wrong command line: std::invalid_argument, as for the show.
int PrintNfo(const std::optional<std::filesystem::path>& requested, std::ostream& out, std::ostream& err);

}  // namespace zavro
