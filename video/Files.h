#pragma once

// The data files beside the program: pictures loaded into video memory, and byte access to
// files under a file number, as the scenes read their palettes.
//
// Names are bare DOS names, looked up in the host's data folder (exactly as given, then
// ignoring case). Open files are the machine's: a run that ends, however it ends, closes them.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "port/DataFolder.h"

namespace zavro {

// Loads a picture file (7-byte header, then the bytes of video memory) into the screen.
void LoadScreenImage(std::string_view name);

// Opens a file for byte access as file number 1; a missing file is created empty. The file
// is only ever read: an existing one is opened without asking for write access, so a
// read-only data folder works.
void OpenBinaryFile(std::string_view name);
// The same under another file number (1..kMaxFileNumber).
void OpenBinaryFileAs(int fileNumber, std::string_view name);
// As OpenBinaryFileAs, but a missing file is not created: returns false for it, so the caller
// can say which file is missing; any other failure is the fatal report, as there.
bool OpenExistingBinaryFileAs(int fileNumber, std::string_view name);

// The byte at a 1-based position of file number 1; past the end it reads as 0.
int ReadFileByte(std::int32_t position);

void CloseAllFiles();

// The lowest file number that is not in use, counted from 1.
int FreeFileNumber();
// The system's handle of an open file number, as the sound kit takes it.
int FileHandle(int fileNumber);
// The open file behind a system handle, or nullptr when the handle is not open.
const DataFile* FileOfHandle(int handle);
// The name a handle's file was opened under, or the empty text.
std::string FileNameOfHandle(int handle);

// Reads a 768-byte palette file into ShadowPalette and closes it.
void LoadPaletteToShadow(std::string_view name);
// Writes a palette file straight into the DAC; the file stays open for the caller.
void LoadPaletteToDac(std::string_view name);

inline constexpr int kMaxFileNumber = 15;

struct OpenFile {
    DataFile file;
    std::string name;
};

// The files open under their numbers; index 0 is unused, as numbers count from 1.
struct FileTable {
    std::array<OpenFile, kMaxFileNumber + 1> numbers;
};

// The fatal error code for a data file that would not open.
int OpenErrorCode(const std::error_code& error);

}  // namespace zavro
