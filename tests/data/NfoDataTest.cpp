// ZAVRO.NFO as the build makes it: a DOS text file of 80 columns in code page 437 that
// tells what the show is and how to run it, and what `zavro --nfo` shows of it.

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/desktop/NfoText.h"
#include "tests/TestSupport.h"

namespace zavro {
namespace {

// The generated file's bytes, held unchanged in a string.
std::string NfoBytes() {
    const std::vector<std::uint8_t> bytes = testing::ReadGeneratedFile("ZAVRO.NFO");
    return {bytes.begin(), bytes.end()};
}

// The lines of a text whose every line ends with CR LF, without their ends.
std::vector<std::string> DosLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        // Empty text gives no lines, and text whose end lacks CR LF throws rather than dropping
        // its last line.
        if (end == std::string::npos) throw std::runtime_error("the last line has no CR LF");
        lines.push_back(text.substr(start, end - start));
        // The search resumes past both bytes of the CR LF.
        start = end + 2;
    }
    return lines;
}

struct Outcome {
    // -1 stands for a command that did not exit normally, such as one killed by a signal.
    int status = -1;
    std::string out;
};

// Runs `command` in the shell and collects its standard output.
Outcome RunCommand(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
    Outcome outcome;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) outcome.out.append(buffer, got);
    // pclose returns the shell's wait status, so the exit code is taken out with WEXITSTATUS only
    // after WIFEXITED confirms a normal exit.
    const int status = pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

// The path is wrapped in single quotes so that blanks in the bin directory survive the shell.
std::string Program(const std::string& name) { return "'" + testing::BinDirectory() + "/" + name + "'"; }

TEST(NfoData, EveryLineIsADosLineOfAtMost80ColumnsOfPrintableCharacters) {
    const std::vector<std::string> lines = DosLines(NfoBytes());
    ASSERT_GT(lines.size(), 20u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        EXPECT_LE(line.size(), 80u) << "line " << i + 1;
        for (const char byte : line) {
            const auto code = static_cast<std::uint8_t>(byte);
            // Anything from the blank upward passes except DEL. Bytes above 0x7F stay allowed
            // because they are code page 437 characters, and CR LF was already stripped by
            // DosLines.
            EXPECT_TRUE(code >= ' ' && code != 0x7F) << "line " << i + 1 << " holds code " << int{code};
        }
        EXPECT_TRUE(line.empty() || line.back() != ' ') << "line " << i + 1 << " ends in a blank";
    }
}

TEST(NfoData, OpensWithTheNameInBlockLetters) {
    const std::vector<std::string> lines = DosLines(NfoBytes());
    // The block letters: full, upper half and lower half blocks, and blanks.
    const std::string blocks = "\xDB\xDF\xDC ";
    // Rows are counted from the top until the first empty row or the first row holding a byte
    // outside the blocks set.
    std::size_t bannerRows = 0;
    while (bannerRows < lines.size() && !lines[bannerRows].empty() &&
           lines[bannerRows].find_first_not_of(blocks) == std::string::npos) {
        ++bannerRows;
    }
    EXPECT_GE(bannerRows, 4u);
}

TEST(NfoData, TheLicenceIsTheOneOfTheLicenceFile) {
    // Only the first line of LICENSE, next to the tests directory, is taken as the licence's name.
    std::ifstream licenceFile(std::string(ZAVRO_TESTS_DIR) + "/../LICENSE");
    std::string licence;
    ASSERT_TRUE(std::getline(licenceFile, licence));
    std::size_t mentions = 0;
    // Each line counts at most once, however often it repeats the name.
    for (const std::string& line : DosLines(NfoBytes())) mentions += line.find(licence) != std::string::npos;
    EXPECT_EQ(mentions, 1u) << "one line names the " << licence;
}

TEST(NfoData, EveryOptionItNamesIsOneTheProgramsTake) {
    const Outcome zavro = RunCommand(Program("zavro") + " --help");
    const Outcome recorder = RunCommand(Program("zavro-record") + " --help");
    ASSERT_EQ(zavro.status, 0);
    ASSERT_EQ(recorder.status, 0);
    const std::regex option("--[a-z][a-z-]*");
    const std::string text = NfoBytes();
    // The set removes duplicates, so an option named several times is checked once and counts once
    // towards the five.
    std::set<std::string> named;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), option); match != std::sregex_iterator();
         ++match) {
        named.insert(match->str());
    }
    EXPECT_GE(named.size(), 5u);
    for (const std::string& name : named) {
        // A name only has to occur somewhere in either program's help text.
        const bool known = zavro.out.find(name) != std::string::npos || recorder.out.find(name) != std::string::npos;
        EXPECT_TRUE(known) << name << " is in ZAVRO.NFO but in neither program's --help";
    }
}

TEST(NfoData, ZavroShowsItOnTheTerminalAsUtf8) {
    // The program runs from an empty scratch directory, so its current directory holds no data
    // files.
    const testing::ScratchDirectory empty;
    const Outcome shown = RunCommand("cd '" + empty.Path() + "' && " + Program("zavro") + " --nfo");
    EXPECT_EQ(shown.status, 0);
    // The terminal output must match ReadNfoText for the bin directory exactly, carry no CR, and
    // contain U+2588 full blocks in UTF-8.
    EXPECT_EQ(shown.out, ReadNfoText(testing::BinDirectory()));
    EXPECT_EQ(shown.out.find('\r'), std::string::npos);
    EXPECT_NE(shown.out.find("\u2588\u2588\u2588"), std::string::npos) << "no block letters";
}

}  // namespace
}  // namespace zavro
