// The programs read their data from the folder asked for, else from the current folder or an
// installed one that holds the title picture, else from the current folder with a notice
// that names every folder looked in.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "host/desktop/DataLocation.h"
#include "tests/TestSupport.h"

namespace zavro {
namespace {

namespace fs = std::filesystem;

using TempFolder = testing::TemporaryFolder;

// Makes an empty file and every missing folder above it; throws if the file cannot be written.
void Touch(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path);
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Folders under one temporary root, by the short names the cases use: "cwd" is the current
// folder, "share" and "bin" are the installed ones, in that order.
TEST(DataLocation, ChoosesTheFolderAskedForElseTheFirstThatHoldsTheTitlePicture) {
    struct Case {
        const char* what;
        std::vector<std::string> files;  // relative to the root; a name ending in '/' is a folder
        std::optional<std::string> requested;
        std::string expected;
        bool notice;
    };
    // Without a folder asked for, the order is cwd, then share, then bin. A file counts only if it
    // is the title picture under some case: a longer name such as "ZAVRO.001x", or another data
    // file, does not count. With no such file anywhere, cwd is chosen with a notice.
    const std::vector<Case> cases = {
        {"requested wins over data here", {"cwd/ZAVRO.001", "mine/"}, "mine", "mine", false},
        {"requested wins even when empty", {"share/ZAVRO.001", "mine/"}, "mine", "mine", false},
        {"requested by absolute path", {"cwd/ZAVRO.001", "mine/"}, "<root>/mine", "mine", false},
        {"current folder", {"cwd/ZAVRO.001", "share/ZAVRO.001", "bin/ZAVRO.001"}, std::nullopt, "cwd", false},
        {"current folder, other case", {"cwd/zavro.001", "share/ZAVRO.001"}, std::nullopt, "cwd", false},
        {"installed data folder", {"cwd/", "share/ZAVRO.001", "bin/ZAVRO.001"}, std::nullopt, "share", false},
        {"installed, other case", {"cwd/", "share/Zavro.001", "bin/ZAVRO.001"}, std::nullopt, "share", false},
        {"beside the program", {"cwd/", "share/", "bin/ZAVRO.001"}, std::nullopt, "bin", false},
        {"installed data folder missing", {"cwd/", "bin/ZAVRO.001"}, std::nullopt, "bin", false},
        {"other data files without the title", {"cwd/ZAVRO.002", "bin/ZAVRO.001"}, std::nullopt, "bin", false},
        {"a title folder is no title picture", {"cwd/ZAVRO.001x", "bin/zavro.001"}, std::nullopt, "bin", false},
        {"none", {"cwd/ZAVRO.002", "share/", "bin/readme"}, std::nullopt, "cwd", true},
        {"none, installed folders missing", {"cwd/"}, std::nullopt, "cwd", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TempFolder temp;
        const fs::path& root = temp.Path();
        for (const std::string& file : c.files) {
            if (file.ends_with('/')) fs::create_directories(root / file);
            else Touch(root / file);
        }
        std::optional<fs::path> requested;
        // The root is known only at run time, so the "<root>/mine" entry in the table becomes an
        // absolute path here.
        if (c.requested) requested = *c.requested == "<root>/mine" ? root / "mine" : fs::path(*c.requested);
        // A relative --data folder is taken from the current folder, here the root.
        const fs::path currentDir = c.requested ? root : root / "cwd";

        const DataLocationChoice choice = ChooseDataFolder(requested, currentDir, {root / "share", root / "bin"});

        // Both sides are normalized, so a path built as "root/mine" and one reached another way
        // compare equal.
        EXPECT_EQ(choice.folder.lexically_normal(), (root / c.expected).lexically_normal());
        if (!c.notice) {
            EXPECT_EQ(choice.notice, "");
            continue;
        }
        // The notice is one line.
        EXPECT_EQ(choice.notice.find('\n'), std::string::npos) << choice.notice;
        // Every folder looked in is named, cwd and both installed ones, whether or not it exists.
        for (const char* folder : {"cwd", "share", "bin"}) {
            EXPECT_NE(choice.notice.find((root / folder).string()), std::string::npos)
                << folder << ": " << choice.notice;
        }
        EXPECT_NE(choice.notice.find("reading from " + (root / "cwd").string()), std::string::npos) << choice.notice;
        EXPECT_NE(choice.notice.find("--data"), std::string::npos) << choice.notice;
    }
}

// cwd appears again among the installed folders, and "share/./" is share once normalized; the
// notice must name each folder once, in the order first looked in, and name share though it was
// never created.
TEST(DataLocation, NoticeNamesEachFolderLookedInOnce) {
    const TempFolder temp;
    const fs::path cwd = temp.Path() / "cwd";
    const fs::path share = temp.Path() / "share";
    fs::create_directories(cwd);

    const DataLocationChoice choice = ChooseDataFolder(std::nullopt, cwd, {share, cwd, share / "." / ""});

    EXPECT_EQ(choice.folder, cwd);
    EXPECT_EQ(choice.notice, "no data files (ZAVRO.001 to ZAVRO.018) in " + cwd.string() + " or " + share.string() +
                                 "; reading from " + cwd.string() + " (use --data DIR to choose a folder)");
}

// The relative path is resolved against the current folder passed in, the root here, so it points
// to a file and not a folder; each request must throw std::invalid_argument with the path as given
// in its message.
TEST(DataLocation, AFolderAskedForMustBeAnExistingFolder) {
    const TempFolder temp;
    Touch(temp.Path() / "cwd" / "ZAVRO.001");
    Touch(temp.Path() / "plain");
    for (const fs::path& requested : {temp.Path() / "missing", temp.Path() / "plain", fs::path("cwd/ZAVRO.001")}) {
        SCOPED_TRACE(requested.string());
        try {
            ChooseDataFolder(requested, temp.Path(), {temp.Path() / "cwd"});
            // Reached only if ChooseDataFolder returned instead of throwing.
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(requested.string()), std::string::npos) << error.what();
        }
    }
}

TEST(DataLocation, InstalledFoldersEndWithTheRunningProgramsOwnFolder) {
    // The running test program's own path, read from /proc, so this test runs only on Linux.
    const fs::path program = fs::read_symlink("/proc/self/exe");
    const std::vector<fs::path> folders = InstalledDataFolders();
    // An ASSERT, because back() on an empty vector is not allowed.
    ASSERT_FALSE(folders.empty());
    EXPECT_EQ(folders.back(), program.parent_path().lexically_normal());
    for (const fs::path& folder : folders) {
        // Every folder is absolute and already normalized, so later comparisons and the notice use
        // one spelling for each.
        EXPECT_TRUE(folder.is_absolute()) << folder;
        EXPECT_EQ(folder, folder.lexically_normal()) << folder;
    }
}

}  // namespace
}  // namespace zavro
