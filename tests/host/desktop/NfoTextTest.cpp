// ZAVRO.NFO on the terminal: a DOS text in code page 437 read from the data folder.

#include "host/desktop/NfoText.h"

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/TestSupport.h"

namespace zavro {
namespace {

// Each case pairs the file's bytes with the text expected on the terminal. A CR LF pair becomes
// LF, while a lone CR or LF is kept. Bytes above 127 become their code page 437 characters, and a
// tab passes through. The end-of-file case gives its length, 20, because the literal holds a zero
// byte, and a plain C-string constructor would stop there.
TEST(NfoText, DosTextBecomesTerminalText) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\xDB\xDF\xDC\r\nZAVRO\r\n", "\u2588\u2580\u2584\nZAVRO\n"},
        {"no line end at the end", "no line end at the end"},
        {"unix\nline ends\n", "unix\nline ends\n"},
        // A carriage return without a line feed is kept: it is not a DOS line end.
        {"over\rprint\r\n\r\n", "over\rprint\n\n"},
        // DOS ended a text at the end-of-file mark; what follows it is no text.
        {std::string("the end\r\n\x1A\x00\xFF garbage", 20), "the end\n"},
        {"caf\x82 \x84\x94\x81\tnext\r\n", "caf\u00E9 \u00E4\u00F6\u00FC\tnext\n"},
    };
    // Each case gets a fresh scratch folder, so no file from an earlier case can be read instead.
    for (const auto& [file, text] : cases) {
        const testing::ScratchDirectory folder;
        folder.WriteFile("ZAVRO.NFO", testing::BytesOf(file));
        // Streaming the input bytes into the failure message shows which case went wrong.
        EXPECT_EQ(ReadNfoText(folder.Path()), text) << file;
    }
}

TEST(NfoText, NameIsFoundIgnoringCase) {
    const testing::ScratchDirectory folder;
    // Only a lower-case file is there, so this passes only if the upper-case name matches it
    // regardless of case.
    folder.WriteFile("zavro.nfo", testing::BytesOf("lower case\r\n"));
    EXPECT_EQ(ReadNfoText(folder.Path()), "lower case\n");
}

TEST(NfoText, ALargeFileIsReadWhole) {
    std::string file;
    // The file is 28890 bytes: 10 lines of 3 bytes, 90 of 4, 900 of 5 and 4000 of 6. The text is
    // 5000 bytes shorter, so a read that stopped early would show as a missing tail.
    for (int line = 0; line < 5000; ++line) file += std::to_string(line) + "\r\n";
    std::string text;
    for (int line = 0; line < 5000; ++line) text += std::to_string(line) + "\n";
    const testing::ScratchDirectory folder;
    folder.WriteFile("ZAVRO.NFO", testing::BytesOf(file));
    EXPECT_EQ(ReadNfoText(folder.Path()), text);
}

// The message names the file and the folder, then gives the reason as the C library words it for a
// missing path and for a directory.
TEST(NfoText, AFileThatCannotBeReadIsNamedWithTheReason) {
    const testing::ScratchDirectory missing;
    const testing::ScratchDirectory folderInItsPlace;
    // The name exists, but it is a directory, so it is not a file that can be read as text.
    std::filesystem::create_directory(folderInItsPlace.Path() + "/ZAVRO.NFO");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {missing.Path(), "No such file or directory"},
        {folderInItsPlace.Path(), "Is a directory"},
    };
    for (const auto& [path, reason] : cases) {
        try {
            ReadNfoText(path);
            // Reached only if ReadNfoText returned instead of throwing.
            ADD_FAILURE() << "no error for " << path;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), "cannot read ZAVRO.NFO in " + path + ": " + reason);
        }
    }
}

TEST(NfoText, PrintingShowsTheTextOfTheRequestedFolder) {
    const testing::ScratchDirectory folder;
    folder.WriteFile("ZAVRO.NFO", testing::BytesOf("\xC9\xCD\xBB\r\n"));
    std::ostringstream out;
    std::ostringstream err;
    // On success PrintNfo returns 0, writes the converted text to out, and leaves err empty.
    EXPECT_EQ(PrintNfo(std::filesystem::path(folder.Path()), out, err), 0);
    EXPECT_EQ(out.str(), "\u2554\u2550\u2557\n");
    EXPECT_EQ(err.str(), "");
}

TEST(NfoText, PrintingWithoutTheFileSaysWhyInOneLine) {
    const testing::ScratchDirectory folder;
    std::ostringstream out;
    std::ostringstream err;
    // A read failure gives status 1 and the same reason, prefixed with "zavro: " and ended by one
    // newline.
    EXPECT_EQ(PrintNfo(std::filesystem::path(folder.Path()), out, err), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "zavro: cannot read ZAVRO.NFO in " + folder.Path() + ": No such file or directory\n");
}

// A file far larger than any text, sparse so the test takes no room, is refused from its
// size in one line, as an oversize module is, without being read.
TEST(NfoText, PrintingAnOversizeFileSaysItsSizeAndTheLimit) {
    // 2 << 30 is 2147483648 bytes, which is said as 2048 MiB. One byte past kMaxNfoBytes is said
    // as 2 MiB against a stated limit of 1 MiB, so a size just over the limit never reads as equal
    // to it.
    const std::vector<std::pair<std::uintmax_t, std::string>> cases = {
        {std::uintmax_t{2} << 30, "2048 MiB"},
        {kMaxNfoBytes + 1, "2 MiB"},
    };
    for (const auto& [size, said] : cases) {
        const testing::ScratchDirectory folder;
        folder.WriteFile("ZAVRO.NFO", testing::BytesOf("text\r\n"));
        // Resizing keeps the first bytes and only sets the length that PrintNfo checks before
        // reading.
        std::filesystem::resize_file(folder.Path() + "/ZAVRO.NFO", size);
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(PrintNfo(std::filesystem::path(folder.Path()), out, err), 1) << size;
        EXPECT_EQ(out.str(), "") << size;
        EXPECT_EQ(err.str(),
                  "zavro: ZAVRO.NFO in " + folder.Path() + " holds " + said + "; the text may hold 1 MiB at most\n");
    }
}

TEST(NfoText, PrintingToAFailedStreamIsAnError) {
    const testing::ScratchDirectory folder;
    folder.WriteFile("ZAVRO.NFO", testing::BytesOf("text\r\n"));
    std::ostringstream out;
    // With badbit set beforehand every write fails, so PrintNfo must check the stream after
    // writing and report it with status 1.
    out.setstate(std::ios::badbit);
    std::ostringstream err;
    EXPECT_EQ(PrintNfo(std::filesystem::path(folder.Path()), out, err), 1);
    EXPECT_EQ(err.str(), "zavro: cannot write ZAVRO.NFO to standard output\n");
}

TEST(NfoText, ARequestedFolderThatIsNotThereIsAWrongCommandLine) {
    std::ostringstream out;
    std::ostringstream err;
    // Unlike a missing file, a folder that does not exist is not reported with status 1: PrintNfo
    // throws invalid_argument and leaves the caller to treat it as a bad command line.
    EXPECT_THROW(PrintNfo(std::filesystem::path("/nonexistent/zavro-data"), out, err), std::invalid_argument);
}

}  // namespace
}  // namespace zavro
