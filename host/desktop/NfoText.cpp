/*
 * Prints the show's NFO text. ReadNfoText reads the file whole from the data folder under a size
 * limit, cuts it at DOS's end-of-file mark, turns CR LF into LF and converts CP437 to UTF-8.
 * PrintNfo chooses the folder, writes the text to standard output, and reports any failure on the
 * error stream together with the folder notice.
 */
#include "host/desktop/NfoText.h"

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>

#include "host/desktop/DataLocation.h"
#include "host/desktop/PosixDataFolder.h"
#include "host/messages/ProgramMessages.h"
#include "host/present/Cp437.h"

namespace zavro {
namespace {

constexpr char kEndOfFileMark = 26;

// Rounds up: 1 byte reads as 1 MiB, and 1,048,577 bytes as 2 MiB.
std::string MebibytesText(std::int64_t bytes) { return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MiB"; }

[[noreturn]] void RefuseSize(const std::string& what, std::int64_t size) {
    throw std::runtime_error(what + " holds " + MebibytesText(size) + "; the text may hold " +
                             MebibytesText(kMaxNfoBytes) + " at most");
}

// The whole file, refused from its size before it is read, and again should it grow past
// the limit meanwhile.
std::string ReadWhole(const DataFile& file, const std::string& what) {
    const std::optional<std::int64_t> size = file.Size();
    if (size && *size > kMaxNfoBytes) RefuseSize(what, *size);
    std::string bytes;
    std::array<std::uint8_t, 16384> chunk{};
    for (;;) {
        // Each read starts where the last one ended. A short read ends the file, so a file whose
        // size is a multiple of 16384 takes a last read of 0 bytes.
        const std::optional<std::size_t> got = file.ReadAt(static_cast<std::int64_t>(bytes.size()), chunk);
        if (!got) throw std::runtime_error("cannot read " + what);
        bytes.append(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(*got));
        // The size is checked after every chunk as well, since Size may give nothing and the file
        // may grow while it is read.
        if (std::cmp_greater(bytes.size(), kMaxNfoBytes)) RefuseSize(what, static_cast<std::int64_t>(bytes.size()));
        if (*got < chunk.size()) return bytes;
    }
}

// DOS text as the terminal takes it: up to the end-of-file mark, with line feeds alone.
std::string UnixText(std::string_view dosText) {
    // Text with no mark is kept whole, because find then gives npos.
    dosText = dosText.substr(0, dosText.find(kEndOfFileMark));
    std::string text;
    text.reserve(dosText.size());
    for (std::size_t i = 0; i < dosText.size(); ++i) {
        // Only a CR that comes before an LF is dropped; a lone CR stays.
        if (dosText[i] == '\r' && i + 1 < dosText.size() && dosText[i + 1] == '\n') continue;
        text.push_back(dosText[i]);
    }
    return text;
}

}  // namespace

std::string ReadNfoText(const std::filesystem::path& dataFolder) {
    const std::string what = std::string(kNfoFileName) + " in " + dataFolder.string();
    PosixDataFolder folder(dataFolder);
    const DataFileOpening opening = folder.Open(kNfoFileName);
    if (opening.error) throw std::runtime_error("cannot read " + what + ": " + opening.error.message());
    return Cp437TextToUtf8(UnixText(ReadWhole(opening.file, what)));
}

int PrintNfo(const std::optional<std::filesystem::path>& requested, std::ostream& out, std::ostream& err) {
    std::string notice;
    try {
        const DataLocationChoice location =
            ChooseDataFolder(requested, std::filesystem::current_path(), InstalledDataFolders());
        // Kept outside the try so that the catch can still print the notice when reading fails.
        notice = location.notice;
        out << ReadNfoText(location.folder) << std::flush;
        // A failed write to standard output is reported on the error stream like a failed read.
        if (!out) throw std::runtime_error("cannot write " + std::string(kNfoFileName) + " to standard output");
    } catch (const std::runtime_error& error) {
        // Why no folder was found says more than the missing file alone.
        if (!notice.empty()) Say(err, notice);
        Say(err, error.what());
        return 1;
    }
    return 0;
}

}  // namespace zavro
