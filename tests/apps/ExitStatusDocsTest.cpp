// Each program's exit statuses are listed in its code, its --help, its man page and its column
// of the README's table. All must say what the code's list says, status for status and word for
// word, so that a change of meaning made in one place and not the others fails here.

#include <gtest/gtest.h>

#include <fstream>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "apps/CommandLine.h"
#include "apps/ExitStatuses.h"
#include "apps/RecordOptions.h"
#include "apps/ZavroOptions.h"
#include "tests/TestSupport.h"

namespace zavro {
namespace {

// Status and meaning, in the order they are listed.
using StatusList = std::vector<std::pair<std::string, std::string>>;

std::string ReadSourceFile(const std::string& relativePath) {
    const std::string path = std::string(ZAVRO_SOURCE_DIR) + "/" + relativePath;
    std::ifstream file(path);
    if (!file) throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string WithoutAll(std::string text, const std::string& piece) {
    for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at)) text.erase(at, piece.size());
    return text;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

StatusList FromCode(std::span<const cli::ExitStatus> statuses) {
    StatusList list;
    for (const cli::ExitStatus& entry : statuses) list.emplace_back(entry.status, entry.meaning);
    return list;
}

// The "Exit status:" part at the end of a --help text: a status at the start of an entry,
// its meaning wrapped in lines that begin further in.
StatusList FromHelp(const std::string& help) {
    const auto start = help.find("\nExit status:\n");
    if (start == std::string::npos) return {};
    StatusList list;
    for (const std::string& line : testing::Lines(help.substr(start + 14))) {
        if (Trimmed(line).empty()) break;
        if (line.starts_with("  ") && line[2] != ' ') {
            const auto gap = line.find(' ', 2);
            list.emplace_back(line.substr(2, gap - 2), Trimmed(line.substr(gap)));
        } else if (!list.empty()) {
            list.back().second += " " + Trimmed(line);
        }
    }
    return list;
}

std::string HelpOf(const std::variant<ZavroOptions, cli::EarlyEnd>& parsed) {
    return std::get<cli::EarlyEnd>(parsed).standardOutput;
}

std::string RecordHelp() {
    RecordOptions options;
    CLI::App app("", "zavro-record");
    cli::UseConventions(app);
    AddRecordOptions(app, options);
    return cli::Parse(app, {"--help"})->standardOutput;
}

// The words of a roff macro's arguments: separated by spaces, or quoted.
std::vector<std::string> MacroArguments(const std::string& text) {
    std::vector<std::string> arguments;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ' ') {
            ++at;
        } else if (text[at] == '"') {
            const auto end = text.find('"', at + 1);
            arguments.push_back(text.substr(at + 1, end - at - 1));
            at = end == std::string::npos ? text.size() : end + 1;
        } else {
            const auto end = text.find(' ', at);
            arguments.push_back(text.substr(at, end - at));
            at = end == std::string::npos ? text.size() : end;
        }
    }
    return arguments;
}

// A line of a man page as the reader sees its words: font macros and escapes dropped.
std::string ManLineText(const std::string& line) {
    std::string text = line;
    if (line.starts_with(".")) {
        const auto space = line.find(' ');
        const std::string macro = line.substr(1, space == std::string::npos ? std::string::npos : space - 1);
        const auto arguments = MacroArguments(space == std::string::npos ? "" : line.substr(space + 1));
        // .B and .I set their words in one font; .BR, .IR and their kin alternate two fonts
        // with nothing between the arguments.
        const std::string separator = macro.size() == 1 ? " " : "";
        text.clear();
        for (const std::string& argument : arguments) text += (text.empty() ? "" : separator) + argument;
    }
    for (const char* font : {"\\fB", "\\fI", "\\fR", "\\fP"}) text = WithoutAll(text, font);
    text = Replaced(text, "\\(lq", "\"");
    text = Replaced(text, "\\(rq", "\"");
    text = Replaced(text, "\\~", " ");
    text = WithoutAll(text, "\\&");
    return Replaced(text, "\\-", "-");
}

// The EXIT STATUS section of a man page: a .TP paragraph for each status, its tag the status.
StatusList FromManPage(const std::string& page) {
    StatusList list;
    bool inSection = false;
    bool tagNext = false;
    for (const std::string& line : testing::Lines(page)) {
        if (line.starts_with(".SH")) {
            if (inSection) break;
            inSection = line == ".SH EXIT STATUS";
        } else if (!inSection) {
            continue;
        } else if (line == ".TP") {
            tagNext = true;
        } else if (tagNext) {
            list.emplace_back(ManLineText(line), "");
            tagNext = false;
        } else if (!list.empty()) {
            std::string& meaning = list.back().second;
            meaning += (meaning.empty() ? "" : " ") + ManLineText(line);
        }
    }
    return list;
}

// The README's table of exit statuses: a row for each status, a column for each program,
// empty where the program has no such status.
StatusList FromReadme(const std::string& readme, const std::string& program) {
    const auto heading = readme.find("\n### Exit statuses\n");
    if (heading == std::string::npos) return {};
    StatusList list;
    std::size_t column = 0;
    bool inTable = false;
    for (const std::string& line : testing::Lines(readme.substr(heading + 1))) {
        if (!line.starts_with("|")) {
            if (inTable) break;
            continue;
        }
        std::vector<std::string> cells;
        std::istringstream row(line.substr(1));
        for (std::string cell; std::getline(row, cell, '|');) cells.push_back(Trimmed(WithoutAll(cell, "`")));
        if (!inTable) {
            inTable = true;
            for (column = 0; column < cells.size() && cells[column] != program; ++column) {
            }
        } else if (cells.size() > column && !cells[0].starts_with("---") && !cells[column].empty()) {
            list.emplace_back(cells[0], cells[column]);
        }
    }
    return list;
}

TEST(ExitStatusDocsTest, HelpManPageAndReadmeSayWhatTheCodeSays) {
    struct Case {
        std::string program;
        StatusList code;
        std::string help;
    };
    const std::vector<Case> cases = {
        {"zavro", FromCode(cli::kZavroExitStatuses), HelpOf(ParseZavroCommandLine({"--help"}))},
        {"zavro-record", FromCode(cli::kRecordExitStatuses), RecordHelp()},
    };
    const std::string readme = ReadSourceFile("README.md");
    for (const Case& program : cases) {
        SCOPED_TRACE(program.program);
        EXPECT_EQ(FromHelp(program.help), program.code) << "--help:\n" << program.help;
        EXPECT_EQ(FromManPage(ReadSourceFile("packaging/" + program.program + ".6")), program.code) << "man page";
        EXPECT_EQ(FromReadme(readme, program.program), program.code) << "README.md";
    }
}

}  // namespace
}  // namespace zavro
