// An output appears under its name only once complete, and a file given up leaves the
// target as it was and nothing else behind.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "host/headless/OutputFile.h"
#include "host/messages/ProgramMessages.h"
#include "tests/TestSupport.h"

namespace zavro {
namespace {

namespace fs = std::filesystem;

std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

TEST(OutputFile, TheTargetChangesOnlyWhenTheFileIsComplete) {
    struct Case {
        const char* what;
        bool existing;  // the target holds "old" before
        bool commit;
    };
    const Case cases[] = {
        {"a new file, committed", false, true},
        {"a new file, given up", false, false},
        {"an existing file, committed", true, true},
        {"an existing file, given up", true, false},
    };
    for (const Case& c : cases) {
        const testing::ScratchDirectory scratch;
        const std::string target = scratch.Path() + "/out.txt";
        if (c.existing) scratch.WriteFile("out.txt", testing::BytesOf("old"));
        {
            OutputFile file(target);
            file.Stream() << "new";
            file.Stream().flush();
            // While it is written, the target is untouched.
            EXPECT_EQ(fs::exists(target), c.existing) << c.what;
            if (c.existing) {
                EXPECT_EQ(scratch.ReadFile("out.txt"), testing::BytesOf("old")) << c.what;
            }
            if (c.commit) file.Commit();
        }
        const std::set<std::string> left =
            c.commit || c.existing ? std::set<std::string>{"out.txt"} : std::set<std::string>{};
        EXPECT_EQ(Names(scratch.Path()), left) << c.what;
        if (c.commit) {
            EXPECT_EQ(scratch.ReadFile("out.txt"), testing::BytesOf("new")) << c.what;
        } else if (c.existing) {
            EXPECT_EQ(scratch.ReadFile("out.txt"), testing::BytesOf("old")) << c.what;
        }
    }
}

TEST(OutputFile, ATargetThatCannotBeWrittenIsReportedWithItsName) {
    const testing::ScratchDirectory scratch;
    fs::create_directory(scratch.Path() + "/folder");
    for (const std::string name : {"no/such/folder/out.txt", "folder"}) {
        const std::string target = scratch.Path() + "/" + name;
        try {
            OutputFile file(target);
            ADD_FAILURE() << name << " was opened";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(target), std::string::npos) << error.what();
        }
    }
    EXPECT_EQ(Names(scratch.Path()), std::set<std::string>{"folder"});
}

// Replacing a file by renaming would get round its permissions; it is refused as writing to
// it would be. Root may write anything, so the check only means something for other users.
TEST(OutputFile, AFileThatMayNotBeWrittenIsNotReplaced) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
    const testing::ScratchDirectory scratch;
    scratch.WriteFile("out.txt", testing::BytesOf("old"));
    fs::permissions(scratch.Path() + "/out.txt", fs::perms::owner_read);
    EXPECT_THROW(OutputFile(scratch.Path() + "/out.txt"), std::runtime_error);
    EXPECT_EQ(scratch.ReadFile("out.txt"), testing::BytesOf("old"));
    EXPECT_EQ(Names(scratch.Path()), std::set<std::string>{"out.txt"});
}

TEST(OutputFile, ALinkIsFollowedToTheFileItNames) {
    const testing::ScratchDirectory scratch;
    scratch.WriteFile("real.txt", testing::BytesOf("old"));
    fs::create_symlink("real.txt", scratch.Path() + "/link.txt");
    OutputFile file(scratch.Path() + "/link.txt");
    file.Stream() << "new";
    file.Commit();
    EXPECT_TRUE(fs::is_symlink(scratch.Path() + "/link.txt"));
    EXPECT_EQ(scratch.ReadFile("real.txt"), testing::BytesOf("new"));
    EXPECT_EQ(Names(scratch.Path()), (std::set<std::string>{"link.txt", "real.txt"}));
}

// A link whose file does not exist yet is followed as the system follows it when it opens a
// file: the file is created where the link points, and the link stays a link.
TEST(OutputFile, ADanglingLinkIsFollowedToTheFileItWillName) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;  // name, what it points to
        std::string written;                                     // the file created
    };
    const Case cases[] = {
        {"a link beside its file", {{"link.txt", "real.txt"}}, "real.txt"},
        {"a chain of links", {{"link.txt", "sub/middle"}, {"sub/middle", "../real.txt"}}, "real.txt"},
        {"a link into a folder", {{"link.txt", "sub/real.txt"}}, "sub/real.txt"},
    };
    for (const Case& c : cases) {
        const testing::ScratchDirectory scratch;
        fs::create_directory(scratch.Path() + "/sub");
        for (const auto& [name, to] : c.links) fs::create_symlink(to, scratch.Path() + "/" + name);
        {
            OutputFile file(scratch.Path() + "/link.txt");
            file.Stream() << "new";
            file.Commit();
        }
        EXPECT_TRUE(fs::is_symlink(scratch.Path() + "/link.txt")) << c.what;
        EXPECT_EQ(scratch.ReadFile(c.written), testing::BytesOf("new")) << c.what;
        EXPECT_EQ(ReplacedFile(scratch.Path() + "/link.txt"), fs::canonical(scratch.Path() + "/" + c.written))
            << c.what;
    }
}

// A process id that no process has any longer: a child's that has ended and been waited for.
pid_t EndedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// A run killed while it wrote leaves its temporary; the next file of the same name removes
// it, says so, and leaves alone what a running process writes and what is not a temporary.
TEST(OutputFile, TemporariesOfKilledRunsGoWithTheNextFileOfTheirName) {
    const testing::ScratchDirectory scratch;
    const std::string ended = std::to_string(EndedProcess());
    const std::string running = std::to_string(::getppid());
    const std::set<std::string> kept = {
        "out.mp4.part-" + running + "-abcd1234",  // a running export's
        "out.mp4.part-" + ended + "-ABCD1234",    // not a name this program gives
        "out.mp4.part-abcd1234",                  // nor this
        "other.mp4.part-" + ended + "-abcd1234",  // another output's
    };
    const std::set<std::string> stale = {"out.mp4.part-" + ended + "-abcd1234", "out.mp4.part-" + ended + "-0000zzzz"};
    for (const std::set<std::string>* names : {&kept, &stale}) {
        for (const std::string& name : *names) scratch.WriteFile(name, {});
    }
    std::ostringstream said;
    SetMessageStream(said);
    {
        OutputFile file(scratch.Path() + "/out.mp4");
        file.Commit();
    }
    SetMessageStream(std::cerr);
    std::set<std::string> left = kept;
    left.insert("out.mp4");
    EXPECT_EQ(Names(scratch.Path()), left);
    EXPECT_EQ(said.str(),
              "zavro: removed 2 stale partial files of " + scratch.Path() + "/out.mp4 left by runs that were killed\n");
    // This process's own temporaries are its to remove when it gives them up.
    const std::string own = "out.mp4.part-" + std::to_string(::getpid()) + "-abcd1234";
    scratch.WriteFile(own, {});
    RemoveUnfinished(scratch.Path() + "/out.mp4");
    EXPECT_EQ(Names(scratch.Path()), left);
}

// Renaming over a FIFO or a device such as /dev/null would put a plain file in its place:
// they are written in place.
TEST(OutputFile, AnExistingFifoIsWrittenInPlaceNotReplaced) {
    const testing::ScratchDirectory scratch;
    const std::string fifo = scratch.Path() + "/pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A reader that never blocks: the writer's open finds it there, and once the writer has
    // gone the reader sees the end.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    {
        OutputFile file(fifo);
        file.Stream() << "through the pipe";
        file.Commit();
    }
    std::string received(64, '\0');
    const ssize_t count = ::read(reader, received.data(), received.size());
    ::close(reader);
    received.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
    EXPECT_EQ(received, "through the pipe");
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(Names(scratch.Path()), std::set<std::string>{"pipe"});
}

}  // namespace
}  // namespace zavro
