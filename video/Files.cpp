#include "video/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <string>

#include "host/TraceJson.h"
#include "video/Dac.h"
#include "video/Display.h"
#include "video/HostBinding.h"
#include "video/Palette.h"
#include "video/ReadAt.h"
#include "video/RuntimeError.h"

namespace zavro {
namespace {

constexpr int kHeaderSize = 7;
constexpr int kPaletteSize = 768;
constexpr int kNotOpen = -1;

struct OpenFile {
    int descriptor = kNotOpen;
    std::string name;
};
std::array<OpenFile, kMaxFileNumber + 1> openFiles;  // index 0 unused: numbers count from 1

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

void TraceFile(std::string_view op, std::string_view name) {
    ActiveHost().Trace("file", "\"op\":" + JsonString(op) + ",\"name\":" + JsonString(name));
}

// The fatal error for a failed open of an existing or creatable file.
int OpenErrorCode(int error) {
    switch (error) {
        case ENOENT: return kFileNotFound;
        case ENOTDIR: return kPathNotFound;
        case EMFILE:
        case ENFILE: return kTooManyFiles;
        default: return kPathFileAccessError;
    }
}

// Opens for reading; a directory or anything else that cannot be read is refused here
// rather than failing later on the first read.
int OpenForReading(const std::string& path, int& error) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        error = errno;
        return kNotOpen;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        error = EISDIR;
        ::close(descriptor);
        return kNotOpen;
    }
    return descriptor;
}

// Whether the bytes at `offset` fill `into`; a file that ends early or cannot be read does not.
bool ReadWhole(int descriptor, std::int64_t offset, std::span<std::uint8_t> into) {
    return ReadAt(descriptor, offset, into) == into.size();
}

}  // namespace

std::string ResolveDataFileName(std::string_view name) {
    std::string exact(name);
    std::error_code error;
    if (std::filesystem::exists(exact, error)) return exact;
    for (const auto& entry : std::filesystem::directory_iterator(".", error)) {
        const std::string candidate = entry.path().filename().string();
        if (SameNameIgnoringCase(candidate, name)) return candidate;
    }
    return exact;
}

void LoadScreenImage(std::string_view name) {
    RequireGraphicsScreen();
    int error = 0;
    const int descriptor = OpenForReading(ResolveDataFileName(name), error);
    if (descriptor == kNotOpen) FatalRuntimeError(OpenErrorCode(error));
    TraceFile("open", name);

    std::array<std::uint8_t, kHeaderSize> header{};
    bool complete = ReadWhole(descriptor, 0, header);
    if (complete) {
        const std::size_t length = header[5] | (std::size_t{header[6]} << 8);
        // Row by row, so a slow load shows as it arrives, as it did on the real display.
        for (std::size_t offset = 0; offset < length && complete; offset += kScreenWidth) {
            const std::size_t chunk = std::min<std::size_t>(kScreenWidth, length - offset);
            complete = ReadWhole(descriptor, static_cast<std::int64_t>(kHeaderSize + offset),
                                 std::span(VideoMemory).subspan(offset, chunk));
            NoteVideoMemoryChange();
        }
    }
    ::close(descriptor);
    TraceFile("close", name);
    if (!complete) FatalRuntimeError(kBadFileMode);
}

void OpenBinaryFile(std::string_view name) { OpenBinaryFileAs(1, name); }

void OpenBinaryFileAs(int fileNumber, std::string_view name) {
    if (fileNumber < 1 || fileNumber > kMaxFileNumber) FatalRuntimeError(kIllegalFunctionCall);
    OpenFile& file = openFiles[static_cast<std::size_t>(fileNumber)];
    if (file.descriptor != kNotOpen) FatalRuntimeError(kFileAlreadyOpen);

    const std::string path = ResolveDataFileName(name);
    int error = 0;
    int descriptor = OpenForReading(path, error);
    if (descriptor == kNotOpen && error == ENOENT) {
        // A missing file is created empty, as byte access always did; it is never written.
        const int created = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (created >= 0) {
            ::close(created);
            descriptor = OpenForReading(path, error);
        } else if (errno != EEXIST) {
            error = errno == ENOENT ? ENOTDIR : errno;
        } else {
            descriptor = OpenForReading(path, error);
        }
    }
    if (descriptor == kNotOpen) FatalRuntimeError(OpenErrorCode(error));
    file = {descriptor, std::string(name)};
    TraceFile("open", name);
}

int ReadFileByte(std::int32_t position) {
    if (position < 1) FatalRuntimeError(kBadRecordNumber);
    const OpenFile& file = openFiles[1];
    if (file.descriptor == kNotOpen) FatalRuntimeError(kBadFileNumber);
    std::array<std::uint8_t, 1> value{};
    const auto got = ReadAt(file.descriptor, std::int64_t{position} - 1, value);
    if (!got) FatalRuntimeError(kPathFileAccessError);
    return *got == 1 ? value[0] : 0;
}

void CloseAllFiles() {
    for (OpenFile& file : openFiles) {
        if (file.descriptor == kNotOpen) continue;
        ::close(file.descriptor);
        TraceFile("close", file.name);
        file = {};
    }
}

int FreeFileNumber() {
    for (int number = 1; number <= kMaxFileNumber; ++number) {
        if (openFiles[static_cast<std::size_t>(number)].descriptor == kNotOpen) return number;
    }
    FatalRuntimeError(kTooManyFiles);
}

int FileHandle(int fileNumber) {
    if (fileNumber < 1 || fileNumber > kMaxFileNumber) FatalRuntimeError(kIllegalFunctionCall);
    const int descriptor = openFiles[static_cast<std::size_t>(fileNumber)].descriptor;
    if (descriptor == kNotOpen) FatalRuntimeError(kBadFileNumber);
    return descriptor;
}

void LoadPaletteToShadow(std::string_view name) {
    OpenBinaryFile(name);
    for (int position = 1; position <= kPaletteSize - 2; position += 3) {
        const auto entry = static_cast<std::size_t>(position / 3);
        ShadowRed[entry] = static_cast<std::int16_t>(ReadFileByte(position));
        ShadowGreen[entry] = static_cast<std::int16_t>(ReadFileByte(position + 1));
        ShadowBlue[entry] = static_cast<std::int16_t>(ReadFileByte(position + 2));
    }
    CloseAllFiles();
}

void LoadPaletteToDac(std::string_view name) {
    OpenBinaryFile(name);
    SetDacWriteIndex(0);
    for (int position = 1; position <= kPaletteSize; ++position) {
        WriteDacComponent(ReadFileByte(position));
    }
}

}  // namespace zavro
