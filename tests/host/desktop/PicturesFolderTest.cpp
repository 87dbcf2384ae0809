// Where screenshots go: the desktop's pictures folder, else ~/Pictures, else the current
// folder; under a name with the date and time that no earlier one has.

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "host/desktop/PicturesFolder.h"
#include "tests/TestSupport.h"

namespace zavro {
namespace {

namespace fs = std::filesystem;

TEST(PicturesFolderTest, TheDesktopsFolderThenPicturesThenTheCurrentFolder) {
    testing::TemporaryFolder home;
    const std::string homePath = home.Path().string();
    EXPECT_EQ(PicturesFolder(homePath, ""), fs::current_path());
    EXPECT_EQ(PicturesFolder("", ""), fs::current_path());

    fs::create_directory(home.Path() / "Pictures");
    EXPECT_EQ(PicturesFolder(homePath, ""), home.Path() / "Pictures");

    fs::create_directories(home.Path() / ".config");
    fs::create_directory(home.Path() / "Bilder");
    std::ofstream(home.Path() / ".config" / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                                 "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                                 "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(PicturesFolder(homePath, ""), home.Path() / "Bilder");

    // XDG_CONFIG_HOME moves the file; an absolute path is taken as it is.
    fs::create_directories(home.Path() / "elsewhere");
    fs::create_directory(home.Path() / "Fotos");
    std::ofstream(home.Path() / "elsewhere" / "user-dirs.dirs")
        << "XDG_PICTURES_DIR=\"" << (home.Path() / "Fotos").string() << "\"\n";
    EXPECT_EQ(PicturesFolder(homePath, (home.Path() / "elsewhere").string()), home.Path() / "Fotos");

    // A folder the file names but that is not there falls back to ~/Pictures.
    fs::remove(home.Path() / "Bilder");
    EXPECT_EQ(PicturesFolder(homePath, ""), home.Path() / "Pictures");
}

TEST(PicturesFolderTest, NamesCarryTheDateAndTimeAndNeverReplaceAFile) {
    testing::TemporaryFolder folder;
    std::tm time{};
    time.tm_year = 2026 - 1900;
    time.tm_mon = 11;
    time.tm_mday = 3;
    time.tm_hour = 9;
    time.tm_min = 5;
    time.tm_sec = 7;
    const fs::path first = NewPictureName(folder.Path(), time, ".png");
    EXPECT_EQ(first, folder.Path() / "zavro-2026-12-03-090507.png");
    std::ofstream(first) << "taken";
    EXPECT_EQ(NewPictureName(folder.Path(), time, ".png"), folder.Path() / "zavro-2026-12-03-090507-2.png");
    // A video still being written has no file under its name yet, and keeps the name all the same.
    EXPECT_EQ(NewPictureName(folder.Path(), time, ".mp4", {folder.Path() / "zavro-2026-12-03-090507.mp4"}),
              folder.Path() / "zavro-2026-12-03-090507-2.mp4");
}

}  // namespace
}  // namespace zavro
