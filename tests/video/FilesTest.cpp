// The data files: pictures loaded into video memory, byte access under file number 1, the
// two palette loaders, and the fatal error report that stops the program.

#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "tests/TestSupport.h"
#include "port/BiosTables.h"
#include "video/Dac.h"
#include "video/Display.h"
#include "video/Drawing.h"
#include "video/Files.h"
#include "video/Palette.h"
#include "video/Machine.h"

namespace zavro {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A picture file: type byte, two address words, the length L and `data`.
Bytes Picture(std::uint16_t length, const Bytes& data, std::uint8_t type = 0xFD) {
    // The header is seven bytes: the type, two fixed address words, then L low byte first. For
    // example, length 3200 (0x0C80) is stored as 0x80 and then 0x0C, and `data` follows from byte
    // 7.
    Bytes file = {type, 0x00, 0xA0, 0x00, 0x00, static_cast<std::uint8_t>(length & 0xFF),
                  static_cast<std::uint8_t>(length >> 8)};
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

// Byte i is (7 * i + seed) mod 251, so neighbouring bytes differ and the seed shifts the whole
// sequence. With seed 3 the file starts 3, 10, 17.
Bytes Pattern(std::size_t size, int seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>((i * 7 + static_cast<std::size_t>(seed)) % 251);
    return bytes;
}

// Group 1 captures the message text; the rest must be the module name padded as shown and an
// address of two four-digit upper-case hex words.
const std::regex kReportLine(
    "(.+) in module ZAVRO    at address [0-9A-F]{4}:[0-9A-F]{4}");

// The file services as the programs run them: over a folder on disk.
class FilesTest : protected testing::FolderOnDisk, public testing::ShowTest {
protected:
    // FolderOnDisk is the first base, so it is constructed before ShowTest and `disk` already
    // exists when it is passed in.
    FilesTest() : ShowTest(disk) {}

    // Keeps the frame handed over at one retrace (a report's key wait hands over many).
    void KeepFrameAt(std::int64_t retrace) {
        // Clearing first keeps a frame from an earlier case from satisfying a later
        // ASSERT_TRUE(kept).
        kept.reset();
        // `retrace` is captured by value, and only the frame handed over at exactly that retrace
        // count is copied; frames at any other count are ignored.
        host.SetFrameObserver([this, retrace](std::int64_t at, const Frame& frame) {
            if (at == retrace) kept = std::make_unique<Frame>(frame);
        });
    }
    // Null until the watched retrace hands over a frame.
    std::unique_ptr<Frame> kept;

    // 0xAA marks every byte, so bytes the loader leaves alone can be told apart from bytes it
    // wrote.
    void MarkMemory() {
        SelectGraphicsScreen();
        TheMachine().VideoMemory.fill(0xAA);
    }
    void LoadOverMarkedMemory(const Bytes& file) {
        MarkMemory();
        folder.WriteFile("ZAVRO.005", file);
        LoadScreenImage("ZAVRO.005");
    }
};

TEST_F(FilesTest, APictureFillsVideoMemoryFromOffsetZeroForItsLength) {
    struct Case {
        std::uint16_t length;
        std::size_t present;  // data bytes in the file
        std::uint8_t type;
    };
    // Length 0 with 10 bytes present must change nothing. Length 65535 reaches past the 64000
    // visible bytes into the rest of video memory.
    const Case cases[] = {
        {64000, 64000, 0xFD},
        {3200, 3200, 0xFD},      // rows 0 to 9 only
        {3200, 5000, 0xFD},      // bytes after 7 + L are ignored
        {64000, 64000, 0x00},    // the type byte is not checked
        {65535, 65535, 0xFD},    // the off-screen part too
        {0, 10, 0xFD},
    };
    for (const Case& c : cases) {
        // Seeding with the length gives each case different data, so a stale load from a previous
        // case cannot pass.
        const Bytes data = Pattern(c.present, c.length);
        LoadOverMarkedMemory(Picture(c.length, data, c.type));
        int wrong = 0;
        for (std::size_t offset = 0; offset < TheMachine().VideoMemory.size(); ++offset) {
            // Only offsets below L take file data; the rest keep 0xAA. With L = 3200 and 5000
            // bytes present, offset 3200 must still read 0xAA.
            wrong += TheMachine().VideoMemory[offset] != (offset < c.length ? data[offset] : 0xAA);
        }
        EXPECT_EQ(wrong, 0) << c.length << " " << c.present;
    }
    EXPECT_EQ(FreeFileNumber(), 1);  // the loader never keeps a file open
}

TEST_F(FilesTest, AShortPictureIsABadFileModeWithWhatArrivedOnTheScreen) {
    struct Case {
        Bytes file;
        std::size_t arrived;
    };
    // Six bytes cannot even hold the seven-byte header, so nothing arrives. The second file
    // promises 64000 bytes but carries only 1000.
    const Case cases[] = {{Bytes(6, 0xFD), 0}, {Picture(64000, Pattern(1000, 3)), 1000}};
    for (const Case& c : cases) {
        MarkMemory();
        folder.WriteFile("ZAVRO.005", c.file);
        // The report's first handed-over frame is the one after the current retrace count.
        KeepFrameAt(host.RetraceCount() + 1);
        EXPECT_EQ(ExitStatusOf([] { LoadScreenImage("ZAVRO.005"); }), 54);
        ASSERT_FALSE(host.ErrorLines().empty());
        std::smatch match;
        ASSERT_TRUE(std::regex_match(host.ErrorLines().back(), match, kReportLine)) << host.ErrorLines().back();
        EXPECT_EQ(match[1], "Bad file mode");
        // While the report waits, the graphics screen shows the picture's first row (the report
        // starts with a line end) with the data that did arrive.
        ASSERT_TRUE(kept);
        const Frame& shown = *kept;
        EXPECT_EQ(shown.screen, Screen::Graphics);
        for (std::size_t offset = 0; offset < 320; ++offset) {
            // The expected bytes are rebuilt with the same length and seed that produced the
            // file's data.
            ASSERT_EQ(shown.videoMemory[offset], offset < c.arrived ? Pattern(1000, 3)[offset] : 0xAA) << offset;
        }
    }
}

TEST_F(FilesTest, AMissingPictureIsReportedOnTheGraphicsScreenThenTheTextScreenReturns) {
    SelectGraphicsScreen();
    KeepFrameAt(host.RetraceCount() + 1);
    EXPECT_EQ(ExitStatusOf([] { LoadScreenImage("ZAVRO.014"); }), 53);
    ASSERT_EQ(host.ErrorLines().size(), 1u);
    std::smatch match;
    ASSERT_TRUE(std::regex_match(host.ErrorLines()[0], match, kReportLine)) << host.ErrorLines()[0];
    EXPECT_EQ(match[1], "File not found");

    // The message starts on row 2 in the text colour 15 and runs on into row 3; after a blank
    // row "Hit any key" follows.
    ASSERT_TRUE(kept);
    const Frame& shown = *kept;
    EXPECT_EQ(shown.screen, Screen::Graphics);
    // Row and column are counted from 1 and each cell is 8 by 8 pixels, so row 2, column 1 starts
    // at offset 8 * 320 = 2560. Bit 7 of a font line is the leftmost pixel: set bits must be
    // colour 15 and clear bits 0.
    auto cellMatches = [&](int row, int column, std::uint8_t code) {
        for (int line = 0; line < 8; ++line) {
            // Each character takes eight consecutive font bytes, one per pixel line.
            const std::uint8_t bits = Font8x8[static_cast<std::size_t>(code * 8 + line)];
            for (int x = 0; x < 8; ++x) {
                const auto offset = static_cast<std::size_t>(((row - 1) * 8 + line) * 320 + (column - 1) * 8 + x);
                if (shown.videoMemory[offset] != ((bits & (0x80 >> x)) != 0 ? 15 : 0)) return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(cellMatches(2, 1, 'F'));
    EXPECT_TRUE(cellMatches(2, 4, 'e'));
    // Character index 40 of the message lands at row 3, column 1, so the message wraps after 40
    // cells on the graphics screen.
    EXPECT_TRUE(cellMatches(3, 1, static_cast<std::uint8_t>(host.ErrorLines()[0][40])));
    EXPECT_TRUE(cellMatches(5, 1, 'H'));
    // Column 31 is the final "m" of "Hit any key to return to system".
    EXPECT_TRUE(cellMatches(5, 31, 'm'));

    // Once the report ends, the text screen is current again and its first row is blank.
    EXPECT_EQ(CurrentScreen(), Screen::Text80);
    EXPECT_EQ(testing::TextScreenRow(1), "");
}

TEST_F(FilesTest, TheReportOnTheStartUpScreenStaysWithItsLayout) {
    OpenBinaryFile("ZAVRO.007");
    // Record numbers start at 1: record 0 ends the program with status 63, "Bad record number".
    // The test at the end shows that -1 is refused the same way.
    EXPECT_EQ(ExitStatusOf([] { ReadFileByte(0); }), 63);
    EXPECT_EQ(testing::TextScreenRow(1), "");
    std::smatch match;
    const std::string message = testing::TextScreenRow(2);
    ASSERT_TRUE(std::regex_match(message, match, kReportLine)) << message;
    EXPECT_EQ(match[1], "Bad record number");
    EXPECT_EQ(testing::TextScreenRow(3), "");
    EXPECT_EQ(testing::TextScreenRow(4), "Hit any key to return to system");
    // The cursor is left at the start of the row after "Hit any key", which the report printed on
    // row 4.
    EXPECT_EQ(TheMachine().TextCursor.row, 5);
    EXPECT_EQ(TheMachine().TextCursor.column, 1);
    EXPECT_EQ(FreeFileNumber(), 1);  // the end closed the file
    OpenBinaryFile("ZAVRO.007");
    EXPECT_EQ(ExitStatusOf([] { ReadFileByte(-1); }), 63);
}

TEST_F(FilesTest, ByteAccessReadsZeroPastTheEndAndNeverChangesTheFile) {
    Bytes palette(768);
    for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<std::uint8_t>(63 - i % 64);
    folder.WriteFile("ZAVRO.009", palette);
    // The write time is recorded so the test can show that reading never rewrites the file.
    const auto stamp = std::filesystem::last_write_time(folder.Path() + "/ZAVRO.009");
    OpenBinaryFile("ZAVRO.009");
    // Reads are numbered from 1: record 1 is byte 0 (63) and record 768 is the last byte.
    EXPECT_EQ(ReadFileByte(1), 63);
    EXPECT_EQ(ReadFileByte(768), palette[767]);
    EXPECT_EQ(ReadFileByte(769), 0);
    EXPECT_EQ(ReadFileByte(100000), 0);
    CloseAllFiles();
    EXPECT_EQ(folder.ReadFile("ZAVRO.009"), palette);
    EXPECT_EQ(std::filesystem::last_write_time(folder.Path() + "/ZAVRO.009"), stamp);
}

TEST_F(FilesTest, AMissingFileIsCreatedEmptyAndReadsAsZeros) {
    OpenBinaryFile("ZAVRO.017");
    // A file that was missing is created empty, so every record reads 0.
    EXPECT_EQ(ReadFileByte(1), 0);
    EXPECT_EQ(ReadFileByte(768), 0);
    CloseAllFiles();
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path() + "/ZAVRO.017"));
    EXPECT_EQ(folder.ReadFile("ZAVRO.017").size(), 0u);

    SetDacWriteIndex(0);
    // Filling all 768 DAC components with 33 first shows that the DAC loader overwrites each one,
    // with zeros when the file has no data.
    for (int i = 0; i < 768; ++i) WriteDacComponent(33);
    LoadPaletteToDac("ZAVRO.002");
    CloseAllFiles();
    for (const std::uint8_t component : DacContents()) ASSERT_EQ(component, 0);
}

TEST_F(FilesTest, FileNumberOneCanBeOpenOnlyOnce) {
    folder.WriteFile("ZAVRO.007", Bytes(768, 1));
    OpenBinaryFile("ZAVRO.007");
    // A second open while file number 1 is taken ends the program with status 55.
    EXPECT_EQ(ExitStatusOf([] { OpenBinaryFile("ZAVRO.009"); }), 55);
    std::smatch match;
    ASSERT_TRUE(std::regex_match(host.ErrorLines().back(), match, kReportLine));
    EXPECT_EQ(match[1], "File already open");

    // Closing with nothing open is fine, and after a close the number is free again.
    CloseAllFiles();
    CloseAllFiles();
    OpenBinaryFile("ZAVRO.007");
    CloseAllFiles();
}

TEST_F(FilesTest, PaletteLoadersFillTheShadowPaletteOrTheDac) {
    // 300 bytes cover 100 entries of three components each. Entry 5's red is byte 15, which is 15
    // mod 61 = 15.
    Bytes bytes(300);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i % 61);
    folder.WriteFile("ZAVRO.007", bytes);
    TheMachine().ShadowRed.fill(50);
    TheMachine().ShadowGreen.fill(50);
    TheMachine().ShadowBlue.fill(50);
    SelectGraphicsScreen();
    const auto dacBefore = DacContents();
    LoadPaletteToShadow("ZAVRO.007");
    for (int entry = 0; entry < 256; ++entry) {
        const bool fromFile = entry < 100;
        const auto e = static_cast<std::size_t>(entry);
        // Entries past the file's data become 0, not the 50 set above.
        EXPECT_EQ(TheMachine().ShadowRed[e], fromFile ? (3 * entry) % 61 : 0) << entry;
        EXPECT_EQ(TheMachine().ShadowGreen[e], fromFile ? (3 * entry + 1) % 61 : 0) << entry;
        EXPECT_EQ(TheMachine().ShadowBlue[e], fromFile ? (3 * entry + 2) % 61 : 0) << entry;
    }
    // The shadow loader leaves the DAC untouched.
    EXPECT_EQ(DacContents(), dacBefore);
    EXPECT_EQ(FreeFileNumber(), 1);

    // Bytes are stored as read; only the DAC cuts them to six bits.
    Bytes wide(768);
    for (std::size_t i = 0; i < wide.size(); ++i) wide[i] = static_cast<std::uint8_t>(i % 256);
    folder.WriteFile("ZAVRO.002", wide);
    LoadPaletteToShadow("ZAVRO.002");
    // Entry 85's red is byte 255 and is kept whole in the shadow palette.
    EXPECT_EQ(TheMachine().ShadowRed[85], 255);
    // Setting a value before the DAC load shows that the DAC loader does not write the shadow
    // palette.
    TheMachine().ShadowRed[0] = 7;
    LoadPaletteToDac("ZAVRO.002");
    EXPECT_EQ(FreeFileNumber(), 2);  // the DAC loader leaves its file open
    CloseAllFiles();
    EXPECT_EQ(TheMachine().ShadowRed[0], 7);
    for (int entry = 0; entry < 256; ++entry) {
        // The DAC keeps only six bits of each byte, so entry 85's red of 255 reads as 63.
        EXPECT_EQ(DacEntry(entry), (std::array<int, 3>{(3 * entry) % 256 % 64, (3 * entry + 1) % 256 % 64,
                                                       (3 * entry + 2) % 256 % 64}))
            << entry;
    }
}

TEST_F(FilesTest, NamesAreFoundRegardlessOfCase) {
    Bytes palette(768, 0);
    palette[0] = 42;
    folder.WriteFile("zavro.007", palette);
    folder.WriteFile("Zavro.005", Picture(1, Bytes{77}));
    LoadPaletteToShadow("ZAVRO.007");
    EXPECT_EQ(TheMachine().ShadowRed[0], 42);
    // The lower-case file was used as found; no file with the requested spelling was created
    // beside it.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/ZAVRO.007"));
    SelectGraphicsScreen();
    LoadScreenImage("ZAVRO.005");
    EXPECT_EQ(GetPixel(0, 0), 77);

    // An exact match is preferred to one that differs in case.
    Bytes upper(768, 0);
    upper[0] = 21;
    folder.WriteFile("ZAVRO.007", upper);
    LoadPaletteToShadow("ZAVRO.007");
    EXPECT_EQ(TheMachine().ShadowRed[0], 21);
}

TEST_F(FilesTest, ADirectoryInPlaceOfADataFileIsAFatalError) {
    // A directory stands where a data file is expected, once for the picture loader and once for
    // the binary open.
    std::filesystem::create_directory(folder.Path() + "/ZAVRO.001");
    std::filesystem::create_directory(folder.Path() + "/ZAVRO.002");
    SelectGraphicsScreen();
    // Both the picture loader and the binary open end the program with status 75. Afterwards file
    // number 1 is still free.
    EXPECT_EQ(ExitStatusOf([] { LoadScreenImage("ZAVRO.001"); }), 75);
    EXPECT_EQ(ExitStatusOf([] { OpenBinaryFile("ZAVRO.002"); }), 75);
    EXPECT_EQ(FreeFileNumber(), 1);
}

TEST_F(FilesTest, AReadOnlyDataFolderServesPicturesAndPalettes) {
    const Bytes picture = Picture(64000, Pattern(64000, 9));
    Bytes palette(768, 5);
    folder.WriteFile("ZAVRO.006", picture);
    folder.WriteFile("ZAVRO.007", palette);
    const auto pictureStamp = std::filesystem::last_write_time(folder.Path() + "/ZAVRO.006");
    const auto paletteStamp = std::filesystem::last_write_time(folder.Path() + "/ZAVRO.007");
    ::chmod((folder.Path() + "/ZAVRO.006").c_str(), 0444);
    ::chmod((folder.Path() + "/ZAVRO.007").c_str(), 0444);
    ::chmod(folder.Path().c_str(), 0555);

    SelectGraphicsScreen();
    LoadScreenImage("ZAVRO.006");
    LoadPaletteToShadow("ZAVRO.007");
    EXPECT_EQ(GetPixel(319, 199), Pattern(64000, 9)[63999]);
    EXPECT_EQ(TheMachine().ShadowBlue[255], 5);
    // An existing file opens under number 1 without write access to it or to its folder.
    OpenBinaryFile("ZAVRO.007");
    CloseAllFiles();

    ::chmod(folder.Path().c_str(), 0755);
    EXPECT_EQ(folder.ReadFile("ZAVRO.006"), picture);
    EXPECT_EQ(folder.ReadFile("ZAVRO.007"), palette);
    // Unchanged write times show that neither loader nor the open and close rewrote the files.
    EXPECT_EQ(std::filesystem::last_write_time(folder.Path() + "/ZAVRO.006"), pictureStamp);
    EXPECT_EQ(std::filesystem::last_write_time(folder.Path() + "/ZAVRO.007"), paletteStamp);
}

}  // namespace
}  // namespace zavro
