/*
 * Opens data files through the host's data folder and reads them in three ways: a whole picture
 * straight into video memory, single bytes from file number 1, and palettes into either the shadow
 * arrays or the DAC. Open files live in the machine's table of numbered slots 1..15, each holding
 * the file and the name it was opened under. The system handles given to the sound kit are the
 * slot number shifted by 4. Every open and close is traced to the host, and failures end in the
 * fatal runtime error.
 */
#include "video/Files.h"

#include <algorithm>
#include <array>
#include <span>

#include "video/Dac.h"
#include "video/Display.h"
#include "video/Machine.h"
#include "video/Palette.h"
#include "video/RuntimeError.h"

namespace zavro {
namespace {

constexpr int kHeaderSize = 7;
constexpr int kPaletteSize = 768;
// Handles 0 to 4 belong to the system's standard devices, so files count from 5.
constexpr int kFirstFileHandle = 5;

void TraceFile(std::string_view op, std::string_view name) {
    ActiveHost().Trace(TraceEvent{"file", {}}.With("op", std::string(op)).With("name", std::string(name)));
}

// Whether the bytes at `offset` fill `into`; a file that ends early or cannot be read does not.
bool ReadWhole(const DataFile& file, std::int64_t offset, std::span<std::uint8_t> into) {
    return file.ReadAt(offset, into) == into.size();
}

OpenFile& NumberedFile(int fileNumber) {
    if (fileNumber < 1 || fileNumber > kMaxFileNumber) FatalRuntimeError(kIllegalFunctionCall);
    return TheMachine().files.numbers[static_cast<std::size_t>(fileNumber)];
}

// Reads a picture file's header and as many bytes of video memory as it gives; false when
// the file ends before them.
bool ReadScreenImage(const DataFile& file) {
    std::array<std::uint8_t, kHeaderSize> header{};
    if (!ReadWhole(file, 0, header)) return false;
    // The byte count is little-endian in header bytes 5 and 6, so at most 65535 bytes load, which
    // stays within video memory; a count of 64000 fills the visible screen.
    const std::size_t length = header[5] | (std::size_t{header[6]} << 8);
    auto& videoMemory = TheMachine().VideoMemory;
    // Row by row, so a slow load shows as it arrives, as it did on the real display.
    for (std::size_t offset = 0; offset < length; offset += kScreenWidth) {
        // A length that is not a multiple of 320 ends with a short chunk, so 100 bytes load as one
        // chunk of 100.
        const std::size_t chunk = std::min<std::size_t>(kScreenWidth, length - offset);
        const bool complete = ReadWhole(file, static_cast<std::int64_t>(kHeaderSize + offset),
                                        std::span(videoMemory).subspan(offset, chunk));
        // The change is noted before the check, so the rows of a truncated file that did arrive
        // are still shown.
        NoteVideoMemoryChange();
        if (!complete) return false;
    }
    return true;
}

}  // namespace

int OpenErrorCode(const std::error_code& error) {
    if (error == std::errc::no_such_file_or_directory) return kFileNotFound;
    if (error == std::errc::not_a_directory) return kPathNotFound;
    if (error == std::errc::too_many_files_open || error == std::errc::too_many_files_open_in_system) {
        return kTooManyFiles;
    }
    return kPathFileAccessError;
}

void LoadScreenImage(std::string_view name) {
    RequireGraphicsScreen();
    bool complete = false;
    {
        DataFileOpening opening = ActiveHost().Data().Open(name);
        if (!opening.file.IsOpen()) FatalRuntimeError(OpenErrorCode(opening.error));
        TraceFile("open", name);
        complete = ReadScreenImage(opening.file);
    }
    TraceFile("close", name);
    if (!complete) FatalRuntimeError(kBadFileMode);
}

void OpenBinaryFile(std::string_view name) { OpenBinaryFileAs(1, name); }

namespace {

OpenFile& FreeSlot(int fileNumber) {
    OpenFile& slot = NumberedFile(fileNumber);
    if (slot.file.IsOpen()) FatalRuntimeError(kFileAlreadyOpen);
    return slot;
}

void PutInSlot(OpenFile& slot, DataFileOpening& opening, std::string_view name) {
    if (!opening.file.IsOpen()) FatalRuntimeError(OpenErrorCode(opening.error));
    slot = {std::move(opening.file), std::string(name)};
    TraceFile("open", name);
}

}  // namespace

void OpenBinaryFileAs(int fileNumber, std::string_view name) {
    OpenFile& slot = FreeSlot(fileNumber);
    // A missing file is created empty, as byte access always did; it is never written.
    DataFileOpening opening = ActiveHost().Data().OpenOrCreate(name);
    PutInSlot(slot, opening, name);
}

bool OpenExistingBinaryFileAs(int fileNumber, std::string_view name) {
    OpenFile& slot = FreeSlot(fileNumber);
    DataFileOpening opening = ActiveHost().Data().Open(name);
    // The slot was checked first, so a number already in use is fatal even for a missing file;
    // only a missing file returns false, and other open errors reach the fatal report in
    // PutInSlot.
    if (opening.error == std::errc::no_such_file_or_directory) return false;
    PutInSlot(slot, opening, name);
    return true;
}

int ReadFileByte(std::int32_t position) {
    if (position < 1) FatalRuntimeError(kBadRecordNumber);
    const DataFile& file = TheMachine().files.numbers[1].file;
    if (!file.IsOpen()) FatalRuntimeError(kBadFileNumber);
    std::array<std::uint8_t, 1> value{};
    // Position 1 is byte 0 of the file.
    const auto got = file.ReadAt(std::int64_t{position} - 1, value);
    // A refused read is fatal, while a read past the end gets 0 bytes and yields 0 below.
    if (!got) FatalRuntimeError(kPathFileAccessError);
    return *got == 1 ? value[0] : 0;
}

void CloseAllFiles() {
    for (OpenFile& slot : TheMachine().files.numbers) {
        if (!slot.file.IsOpen()) continue;
        slot.file.Close();
        TraceFile("close", slot.name);
        // Resetting the slot drops its name, so FileNameOfHandle gives empty text for it
        // afterwards.
        slot = {};
    }
}

int FreeFileNumber() {
    for (int number = 1; number <= kMaxFileNumber; ++number) {
        if (!NumberedFile(number).file.IsOpen()) return number;
    }
    FatalRuntimeError(kTooManyFiles);
}

int FileHandle(int fileNumber) {
    if (!NumberedFile(fileNumber).file.IsOpen()) FatalRuntimeError(kBadFileNumber);
    // File number 1 gives handle 5 and number 15 gives 19; OpenFileOfHandle inverts this.
    return kFirstFileHandle + fileNumber - 1;
}

namespace {

const OpenFile* OpenFileOfHandle(int handle) {
    const int fileNumber = handle - kFirstFileHandle + 1;
    if (fileNumber < 1 || fileNumber > kMaxFileNumber) return nullptr;
    const OpenFile& slot = TheMachine().files.numbers[static_cast<std::size_t>(fileNumber)];
    return slot.file.IsOpen() ? &slot : nullptr;
}

}  // namespace

const DataFile* FileOfHandle(int handle) {
    const OpenFile* slot = OpenFileOfHandle(handle);
    return slot != nullptr ? &slot->file : nullptr;
}

std::string FileNameOfHandle(int handle) {
    const OpenFile* slot = OpenFileOfHandle(handle);
    return slot != nullptr ? slot->name : std::string();
}

void LoadPaletteToShadow(std::string_view name) {
    OpenBinaryFile(name);
    Machine& machine = TheMachine();
    // Positions 1, 4, ..., 766 start the 256 triples, and position / 3 gives the entry: 766 reads
    // bytes 766 to 768 into entry 255.
    for (int position = 1; position <= kPaletteSize - 2; position += 3) {
        const auto entry = static_cast<std::size_t>(position / 3);
        machine.ShadowRed[entry] = static_cast<std::int16_t>(ReadFileByte(position));
        machine.ShadowGreen[entry] = static_cast<std::int16_t>(ReadFileByte(position + 1));
        machine.ShadowBlue[entry] = static_cast<std::int16_t>(ReadFileByte(position + 2));
    }
    // This closes every numbered file, not just file number 1.
    CloseAllFiles();
}

void LoadPaletteToDac(std::string_view name) {
    OpenBinaryFile(name);
    // Each component write moves the DAC's write position on, so 768 writes from entry 0 fill all
    // 256 entries in red, green, blue order.
    SetDacWriteIndex(0);
    for (int position = 1; position <= kPaletteSize; ++position) {
        WriteDacComponent(ReadFileByte(position));
    }
}

}  // namespace zavro
