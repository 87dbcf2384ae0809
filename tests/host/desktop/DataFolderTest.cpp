// The data folders find files by name exactly and then ignoring case, read them at any offset,
// leave an empty file behind where OpenOrCreate found none, and on disk never block on or
// keep open anything they hand out or refuse.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "host/desktop/PosixDataFolder.h"
#include "host/headless/MemoryDataFolder.h"
#include "tests/TestSupport.h"

namespace zavro {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

using TempFolder = testing::TemporaryFolder;

// Replaces any earlier contents and throws, naming the path, if the bytes cannot all be flushed,
// so a seeding step that fails stops the test rather than leaving a partly written file for the
// folder to read.
void WriteFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

// Gives nullopt when the file cannot be opened, so a missing file reads differently from an empty
// one, which comes back as an empty vector.
std::optional<Bytes> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sorted, because the directory order is unspecified and the tests compare the result with fixed
// vectors; directories, FIFOs and sockets are listed along with regular files.
std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// All of an open file, read with one byte of room to spare so that a read past the end shows.
std::optional<Bytes> ReadAll(const DataFile& file) {
    // A size the file cannot report makes the whole read fail.
    const std::optional<std::int64_t> size = file.Size();
    if (!size) return std::nullopt;
    // For example, a five-byte file gets a six-byte buffer; ReadAt must return exactly 5, so a
    // read that ran past the end would return 6 and fail the check below.
    Bytes bytes(static_cast<std::size_t>(*size) + 1);
    const std::optional<std::size_t> count = file.ReadAt(0, bytes);
    if (!count || *count != static_cast<std::size_t>(*size)) return std::nullopt;
    bytes.resize(*count);
    return bytes;
}

// Counts the entries of /proc/self/fd, so this works only on Linux; the tests compare one count
// with another taken the same way, never with a fixed number.
std::size_t OpenDescriptorCount() {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

// A folder of either kind together with a way to see what it holds from outside.
class FolderUnderTest {
public:
    // Virtual because Make hands out either kind through a std::unique_ptr to this base.
    virtual ~FolderUnderTest() = default;
    virtual DataFolder& Folder() = 0;
    // Puts bytes in under an exact name without going through DataFolder, so the folder under test
    // is the only one looking names up.
    virtual void Put(const std::string& name, const Bytes& bytes) = 0;
    // Nullopt for a name that holds no file, which lets a test tell a created empty file from none
    // at all.
    virtual std::optional<Bytes> Get(const std::string& name) const = 0;
    virtual std::vector<std::string> Names() const = 0;
};

// Puts and reads straight in the temporary folder with the standard library, so checks see what
// really reached the disk.
class OnDisk final : public FolderUnderTest {
public:
    DataFolder& Folder() override { return folder_; }
    void Put(const std::string& name, const Bytes& bytes) override { WriteFile(temp_.Path() / name, bytes); }
    std::optional<Bytes> Get(const std::string& name) const override { return ReadFile(temp_.Path() / name); }
    std::vector<std::string> Names() const override { return NamesIn(temp_.Path()); }

private:
    TempFolder temp_;
    // Declared after temp_, so the temporary folder exists before the PosixDataFolder is built on
    // its path and is removed only after it.
    PosixDataFolder folder_{temp_.Path()};
};

// The inspection here goes through MemoryDataFolder's own Write, Read and Names, which the
// DataFolder interface does not offer.
class InMemory final : public FolderUnderTest {
public:
    DataFolder& Folder() override { return folder_; }
    void Put(const std::string& name, const Bytes& bytes) override { folder_.Write(name, bytes); }
    std::optional<Bytes> Get(const std::string& name) const override { return folder_.Read(name); }
    std::vector<std::string> Names() const override { return folder_.Names(); }

private:
    MemoryDataFolder folder_;
};

enum class Kind { OnDisk, InMemory };

// Google Test calls this to print a parameter in failure messages.
void PrintTo(Kind kind, std::ostream* out) { *out << (kind == Kind::OnDisk ? "on disk" : "in memory"); }

// Each call gives a new, empty folder, so every case starts with only the files it puts in.
std::unique_ptr<FolderUnderTest> Make(Kind kind) {
    if (kind == Kind::OnDisk) return std::make_unique<OnDisk>();
    return std::make_unique<InMemory>();
}

class BothFolders : public ::testing::TestWithParam<Kind> {};

// Used as the suffix of each test's name, so it has no space in it, unlike the printed form.
std::string KindName(const ::testing::TestParamInfo<Kind>& kind) {
    return kind.param == Kind::OnDisk ? "OnDisk" : "InMemory";
}

// Runs every BothFolders test twice, once on disk and once in memory, under names ending in
// /OnDisk and /InMemory.
INSTANTIATE_TEST_SUITE_P(DataFolder, BothFolders, ::testing::Values(Kind::OnDisk, Kind::InMemory), KindName);

TEST_P(BothFolders, FindsANameExactlyFirstAndThenIgnoringCase) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        std::string asked;
        std::optional<std::string> expected;  // the contents found, or nothing for a missing file
    };
    // Where neither name matches exactly, the one that sorts first byte by byte wins: 'Z' comes
    // before 'z' in ASCII, so "Zavro.005" beats "zavro.005". The two "only letters" cases pair
    // characters that differ from each other only as a letter does from its other case ('@' and
    // '`', '[' and '{'), which a comparison that folded every byte would wrongly match.
    const std::vector<Case> cases = {
        {"exact", {{"ZAVRO.005", "exact"}}, "ZAVRO.005", "exact"},
        {"lower case on disk", {{"zavro.005", "lower"}}, "ZAVRO.005", "lower"},
        {"mixed case on disk", {{"Zavro.005", "mixed"}}, "ZAVRO.005", "mixed"},
        {"lower case asked", {{"ZAVRO.005", "upper"}}, "zavro.005", "upper"},
        {"exact wins over other case", {{"zavro.005", "lower"}, {"ZAVRO.005", "upper"}}, "ZAVRO.005", "upper"},
        {"exact wins, asked in lower case", {{"zavro.005", "lower"}, {"ZAVRO.005", "upper"}}, "zavro.005", "lower"},
        {"smallest of two other cases", {{"zavro.005", "lower"}, {"Zavro.005", "mixed"}}, "ZAVRO.005", "mixed"},
        {"missing", {{"ZAVRO.006", "other"}}, "ZAVRO.005", std::nullopt},
        {"longer name", {{"ZAVRO.0050", "longer"}}, "ZAVRO.005", std::nullopt},
        {"shorter name", {{"ZAVRO.00", "shorter"}}, "ZAVRO.005", std::nullopt},
        {"only letters have case", {{"ZAVRO.`05", "backtick"}, {"ZAVRO.{05", "brace"}}, "ZAVRO.@05", std::nullopt},
        {"only letters have case (2)", {{"ZAVRO.`05", "backtick"}}, "ZAVRO.[05", std::nullopt},
        {"empty folder", {}, "ZAVRO.005", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<FolderUnderTest> folder = Make(GetParam());
        for (const auto& [name, text] : c.files) folder->Put(name, testing::BytesOf(text));
        // The names before opening, compared with the names after OpenOrCreate below to prove that
        // it made no new file.
        const std::vector<std::string> namesBefore = folder->Names();

        const DataFileOpening opening = folder->Folder().Open(c.asked);
        // A missing name must give no open file and exactly "not found", the error OpenOrCreate
        // treats as leave to create.
        if (!c.expected) {
            EXPECT_FALSE(opening.file.IsOpen());
            EXPECT_EQ(opening.error, std::errc::no_such_file_or_directory);
            continue;
        }
        ASSERT_TRUE(opening.file.IsOpen()) << opening.error.message();
        EXPECT_FALSE(opening.error);
        EXPECT_EQ(ReadAll(opening.file), testing::BytesOf(*c.expected));

        // A file found under another case is found by OpenOrCreate too, not made anew.
        const DataFileOpening orCreated = folder->Folder().OpenOrCreate(c.asked);
        ASSERT_TRUE(orCreated.file.IsOpen()) << orCreated.error.message();
        EXPECT_EQ(ReadAll(orCreated.file), testing::BytesOf(*c.expected));
        EXPECT_EQ(folder->Names(), namesBefore);
    }
}

// One file is seeded first, so creating a second must leave it untouched and add exactly one name.
TEST_P(BothFolders, OpenOrCreateLeavesAnEmptyFileWhereNoneWasAndNeverWritesOne) {
    const std::unique_ptr<FolderUnderTest> folder = Make(GetParam());
    folder->Put("ZAVRO.004", testing::BytesOf("palette"));

    const DataFileOpening created = folder->Folder().OpenOrCreate("ZAVRO.009");
    ASSERT_TRUE(created.file.IsOpen()) << created.error.message();
    EXPECT_EQ(created.file.Size(), 0);
    // The buffer is filled with 0xEE so that any byte written by a read of the empty file would
    // show.
    Bytes buffer(4, 0xEE);
    EXPECT_EQ(created.file.ReadAt(0, buffer), 0u);
    // An empty vector, not nullopt: the created file really exists and holds nothing.
    EXPECT_EQ(folder->Get("ZAVRO.009"), Bytes{});
    EXPECT_EQ(folder->Names(), (std::vector<std::string>{"ZAVRO.004", "ZAVRO.009"}));
    EXPECT_TRUE(folder->Folder().Open("ZAVRO.009").file.IsOpen());

    // An existing file must be opened as it is; truncating it would lose "palette", which the next
    // two checks would catch.
    const DataFileOpening existing = folder->Folder().OpenOrCreate("ZAVRO.004");
    ASSERT_TRUE(existing.file.IsOpen()) << existing.error.message();
    EXPECT_EQ(ReadAll(existing.file), testing::BytesOf("palette"));
    EXPECT_EQ(folder->Get("ZAVRO.004"), testing::BytesOf("palette"));
}

TEST_P(BothFolders, ReadsAtAnyOffsetUntilTheBufferIsFullOrTheFileEnds) {
    const std::unique_ptr<FolderUnderTest> folder = Make(GetParam());
    folder->Put("ZAVRO.010", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    const DataFileOpening opening = folder->Folder().Open("ZAVRO.010");
    ASSERT_TRUE(opening.file.IsOpen()) << opening.error.message();
    EXPECT_EQ(opening.file.Size(), 10);

    // Offsets near the largest int64 check that a read starting far past the end gives zero bytes
    // even where offset plus room exceeds the type's range.
    constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
    struct Case {
        std::int64_t offset;
        std::size_t room;
        Bytes expected;
    };
    // A read stops at whichever comes first, the end of the buffer or the end of the file: at
    // offset 6 with room 10, only the 4 bytes 6 to 9 remain; at offset 10 or beyond nothing does,
    // and zero room reads nothing anywhere.
    const std::vector<Case> cases = {
        {0, 4, {0, 1, 2, 3}},
        {3, 4, {3, 4, 5, 6}},
        {0, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {6, 10, {6, 7, 8, 9}},
        {9, 1, {9}},
        {10, 4, {}},
        {1000, 4, {}},
        {kLargest - 2, 4, {}},
        {kLargest, 4, {}},
        {5, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "offset " << c.offset << ", room " << c.room);
        Bytes buffer(c.room, 0xEE);
        const std::optional<std::size_t> count = opening.file.ReadAt(c.offset, buffer);
        // An ASSERT, because *count is used just below to slice the buffer.
        ASSERT_EQ(count, c.expected.size());
        EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(*count)), c.expected);
        // Room past the end of the file is left as it was.
        for (std::size_t i = *count; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0xEE) << "byte " << i;
    }
}

// The first file is opened under another case, then the name is rewritten and removed; each open
// file must still read the bytes it had when it was opened.
TEST(MemoryDataFolder, AnOpenFileKeepsTheBytesItWasOpenedOn) {
    MemoryDataFolder folder;
    folder.Write("ZAVRO.011", testing::BytesOf("first"));
    const DataFileOpening first = folder.Open("zavro.011");
    folder.Write("ZAVRO.011", testing::BytesOf("second, longer"));
    const DataFileOpening second = folder.Open("ZAVRO.011");
    folder.Remove("ZAVRO.011");

    EXPECT_EQ(ReadAll(first.file), testing::BytesOf("first"));
    EXPECT_EQ(ReadAll(second.file), testing::BytesOf("second, longer"));
    EXPECT_EQ(folder.Open("ZAVRO.011").error, std::errc::no_such_file_or_directory);
    EXPECT_EQ(folder.Read("ZAVRO.011"), std::nullopt);
    EXPECT_TRUE(folder.Names().empty());
}

// Marks one existing file and one name with no file; both must be refused as "permission denied",
// also when asked in another case, so that OpenOrCreate never creates a file over them.
TEST(MemoryDataFolder, AnUnreadableFileIsRefusedAsOneThatExists) {
    MemoryDataFolder folder;
    folder.Write("zavro.003", testing::BytesOf("picture"));
    folder.MarkUnreadable("zavro.003");
    folder.MarkUnreadable("ZAVRO.012");

    for (const char* name : {"ZAVRO.003", "zavro.003", "ZAVRO.012"}) {
        SCOPED_TRACE(name);
        for (const DataFileOpening& opening : {folder.Open(name), folder.OpenOrCreate(name)}) {
            EXPECT_FALSE(opening.file.IsOpen());
            EXPECT_EQ(opening.error, std::errc::permission_denied);
        }
    }
    // Marking a name that had no file still lists it, and the folder's own Read still returns the
    // marked file's contents.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"ZAVRO.012", "zavro.003"}));
    EXPECT_EQ(folder.Read("zavro.003"), testing::BytesOf("picture"));

    // Writing the file again lifts the mark: Open succeeds and reads the new bytes.
    folder.Write("zavro.003", testing::BytesOf("again"));
    EXPECT_EQ(ReadAll(folder.Open("ZAVRO.003").file), testing::BytesOf("again"));
}

void MakeFifo(const fs::path& path) {
    if (::mkfifo(path.c_str(), 0644) != 0) throw std::system_error(errno, std::generic_category(), "mkfifo");
}

void MakeSocket(const fs::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string text = path.string();
    // The path must leave room for a terminating NUL; the address was zero-initialized, so copying
    // fewer bytes than sun_path holds leaves one there.
    if (text.size() >= sizeof(address.sun_path)) throw std::runtime_error("socket path too long: " + text);
    text.copy(address.sun_path, text.size());
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (descriptor < 0) throw std::system_error(errno, std::generic_category(), "socket");
    const int bound = ::bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    // Saved at once, because close below may change errno.
    const int bindError = errno;
    ::close(descriptor);  // the socket file stays behind, with nobody listening
    if (bound != 0) throw std::system_error(bindError, std::generic_category(), "bind");
}

// Each of these would block a read, or an open without O_NONBLOCK, or is no data at all;
// with no one at the other end of the FIFO, a folder that blocked would hang here.
TEST(PosixDataFolder, RefusesAtOnceWhatIsNotARegularFile) {
    // A null expected error means any error but "not found" passes.
    struct Case {
        const char* what;
        std::string name;
        std::function<void(const fs::path&)> make;
        std::optional<std::errc> expected;
    };
    const std::vector<Case> cases = {
        {"FIFO", "ZAVRO.007", MakeFifo, std::nullopt},
        {"FIFO in lower case", "zavro.007", MakeFifo, std::nullopt},
        {"socket", "ZAVRO.007", MakeSocket, std::nullopt},
        {"character device", "ZAVRO.007", [](const fs::path& p) { fs::create_symlink("/dev/null", p); }, std::nullopt},
        {"directory", "ZAVRO.007", [](const fs::path& p) { fs::create_directory(p); }, std::errc::is_a_directory},
        {"directory in lower case", "zavro.007", [](const fs::path& p) { fs::create_directory(p); },
         std::errc::is_a_directory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TempFolder temp;
        // Made under the case's own name, which may be lower case, but opened below as
        // "ZAVRO.007", so the lookup that ignores case must refuse it too.
        c.make(temp.Path() / c.name);
        PosixDataFolder folder(temp.Path());
        for (const DataFileOpening& opening : {folder.Open("ZAVRO.007"), folder.OpenOrCreate("ZAVRO.007")}) {
            EXPECT_FALSE(opening.file.IsOpen());
            EXPECT_TRUE(opening.error);
            // "Not found" would let OpenOrCreate make a second file beside the special one; the
            // names check below proves none was made.
            EXPECT_NE(opening.error, std::errc::no_such_file_or_directory);
            if (c.expected) {
                EXPECT_EQ(opening.error, *c.expected);
            }
        }
        EXPECT_EQ(NamesIn(temp.Path()), std::vector<std::string>{c.name});
    }
}

// The files and the folder are made read-only, so an existing file must be served by both calls
// without write access to either.
TEST(PosixDataFolder, ServesTheFilesOfAReadOnlyFolder) {
    const TempFolder temp;
    const fs::path data = temp.Path() / "data";
    fs::create_directory(data);
    WriteFile(data / "ZAVRO.001", testing::BytesOf("title"));
    WriteFile(data / "zavro.002", testing::BytesOf("music"));
    fs::permissions(data / "ZAVRO.001", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(data / "zavro.002", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);

    PosixDataFolder folder(data);
    const struct {
        const char* name;
        const char* contents;
    } files[] = {{"ZAVRO.001", "title"}, {"ZAVRO.002", "music"}};
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        for (const DataFileOpening& opening : {folder.Open(file.name), folder.OpenOrCreate(file.name)}) {
            ASSERT_TRUE(opening.file.IsOpen()) << opening.error.message();
            EXPECT_EQ(ReadAll(opening.file), testing::BytesOf(file.contents));
        }
    }
    // Nothing was created or renamed, though OpenOrCreate was called on both names.
    EXPECT_EQ(NamesIn(data), (std::vector<std::string>{"ZAVRO.001", "zavro.002"}));
}

// A folder that is missing, lies below a missing one, or is a plain file must give "not a
// directory", never "not found", so OpenOrCreate does not try to create into it.
TEST(PosixDataFolder, AFolderThatIsMissingOrNoFolderIsReportedAsSuch) {
    const TempFolder temp;
    WriteFile(temp.Path() / "plain", testing::BytesOf("not a folder"));
    const std::vector<fs::path> folders = {
        temp.Path() / "missing",
        temp.Path() / "missing" / "deeper",
        temp.Path() / "plain",
        temp.Path() / "plain" / "sub",
    };
    for (const fs::path& path : folders) {
        SCOPED_TRACE(path.string());
        PosixDataFolder folder(path);
        for (const DataFileOpening& opening : {folder.Open("ZAVRO.009"), folder.OpenOrCreate("ZAVRO.009")}) {
            EXPECT_FALSE(opening.file.IsOpen());
            EXPECT_EQ(opening.error, std::errc::not_a_directory) << opening.error.message();
        }
    }
    // Nothing was created in the root, and the plain file kept its bytes.
    EXPECT_EQ(NamesIn(temp.Path()), std::vector<std::string>{"plain"});
    EXPECT_EQ(ReadFile(temp.Path() / "plain"), testing::BytesOf("not a folder"));
}

TEST(PosixDataFolder, RefusesNamesThatAreNotBareFileNames) {
    const TempFolder temp;
    fs::create_directory(temp.Path() / "SUB");
    WriteFile(temp.Path() / "SUB" / "ZAVRO.001", testing::BytesOf("below"));
    // A file named "ZAVRO" exists, so a name with a NUL in it that was cut at the NUL would find
    // it instead of being refused.
    WriteFile(temp.Path() / "ZAVRO", testing::BytesOf("cut short"));
    const fs::path outside = temp.Path() / "SUB" / "OUTSIDE";
    WriteFile(outside, testing::BytesOf("elsewhere"));

    PosixDataFolder folder(temp.Path());
    const std::vector<std::string> names = {
        "", ".", "..", "SUB/ZAVRO.001", "SUB/zavro.001", "../x", outside.string(), std::string("ZAVRO\0.001", 10),
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(::testing::Message() << "name \"" << name << "\"");
        for (const DataFileOpening& opening : {folder.Open(name), folder.OpenOrCreate(name)}) {
            EXPECT_FALSE(opening.file.IsOpen());
            EXPECT_EQ(opening.error, std::errc::invalid_argument) << opening.error.message();
        }
    }
    // No call created or opened anything in either folder.
    EXPECT_EQ(NamesIn(temp.Path()), (std::vector<std::string>{"SUB", "ZAVRO"}));
    EXPECT_EQ(NamesIn(temp.Path() / "SUB"), (std::vector<std::string>{"OUTSIDE", "ZAVRO.001"}));
}

TEST(PosixDataFolder, KeepsNoDescriptorOpenOnceAFileGoesOrIsRefused) {
    const TempFolder temp;
    WriteFile(temp.Path() / "ZAVRO.001", testing::BytesOf("title"));
    WriteFile(temp.Path() / "zavro.002", testing::BytesOf("music"));
    MakeFifo(temp.Path() / "ZAVRO.007");
    fs::create_directory(temp.Path() / "ZAVRO.008");
    PosixDataFolder folder(temp.Path());

    struct Case {
        const char* what;
        std::function<DataFileOpening()> open;
    };
    const std::vector<Case> cases = {
        {"exact name", [&] { return folder.Open("ZAVRO.001"); }},
        {"other case", [&] { return folder.Open("ZAVRO.002"); }},
        {"created", [&] { return folder.OpenOrCreate("ZAVRO.009"); }},
        {"existing through OpenOrCreate", [&] { return folder.OpenOrCreate("ZAVRO.001"); }},
        {"missing", [&] { return folder.Open("ZAVRO.010"); }},
        {"FIFO", [&] { return folder.Open("ZAVRO.007"); }},
        {"directory", [&] { return folder.OpenOrCreate("ZAVRO.008"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case is measured on its own, with the open file destroyed at the end of the inner
        // block.
        const std::size_t before = OpenDescriptorCount();
        {
            DataFileOpening opening = c.open();
            // An open file holds exactly one descriptor; a refused or missing one holds none by
            // the time the call returns.
            EXPECT_EQ(OpenDescriptorCount(), before + (opening.file.IsOpen() ? 1 : 0));
        }
        EXPECT_EQ(OpenDescriptorCount(), before);
    }
    // Close lets a file go before its object does.
    DataFileOpening opening = folder.Open("ZAVRO.001");
    // The count while the file is open, before Close is called.
    const std::size_t open = OpenDescriptorCount();
    opening.file.Close();
    EXPECT_EQ(OpenDescriptorCount(), open - 1);
}

// Lowers the limit on open descriptors so that the next open fails, until it goes.
class DescriptorsExhausted {
public:
    // Saves the current limits so the destructor can restore them.
    DescriptorsExhausted() {
        if (::getrlimit(RLIMIT_NOFILE, &saved_) != 0) throw std::system_error(errno, std::generic_category());
        // open returns the lowest free descriptor number; every number below it is in use. For
        // example, with 0 to 4 open it returns 5, and a soft limit of 5 then allows none of the
        // free numbers, so the next open fails with "too many files open".
        const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (lowestFree < 0) throw std::system_error(errno, std::generic_category());
        ::close(lowestFree);
        rlimit lowered = saved_;
        // Only the soft limit is lowered; the hard limit stays, so the destructor can raise the
        // soft limit back.
        lowered.rlim_cur = static_cast<rlim_t>(lowestFree);
        if (::setrlimit(RLIMIT_NOFILE, &lowered) != 0) throw std::system_error(errno, std::generic_category());
    }
    ~DescriptorsExhausted() { ::setrlimit(RLIMIT_NOFILE, &saved_); }
    // Not copyable, so the saved limits are restored exactly once.
    DescriptorsExhausted(const DescriptorsExhausted&) = delete;
    DescriptorsExhausted& operator=(const DescriptorsExhausted&) = delete;

private:
    rlimit saved_{};
};

TEST(PosixDataFolder, RunningOutOfDescriptorsIsToldApartFromAMissingFile) {
    const TempFolder temp;
    WriteFile(temp.Path() / "ZAVRO.001", testing::BytesOf("title"));
    WriteFile(temp.Path() / "zavro.002", testing::BytesOf("music"));
    PosixDataFolder folder(temp.Path());

    // With descriptors to spare, the same calls find two files and miss one. (Making them
    // first also lets the sanitizers check these calls' types while they can still open the
    // files they need for it.)
    EXPECT_FALSE(folder.Open("ZAVRO.001").error);
    EXPECT_FALSE(folder.Open("ZAVRO.002").error);
    EXPECT_EQ(folder.Open("ZAVRO.003").error, std::errc::no_such_file_or_directory);

    // The errors are collected here and checked only after the limit is restored, so that nothing
    // but the folder calls runs under the lowered limit.
    std::vector<std::pair<std::string, std::error_code>> results;
    {
        const DescriptorsExhausted exhausted;
        // Neither a name in another case nor a missing one may read as "not found".
        for (const char* name : {"ZAVRO.001", "ZAVRO.002", "ZAVRO.003"}) {
            results.emplace_back(name, folder.Open(name).error);
            // OpenOrCreate must neither report "not found" nor create a file when it cannot open
            // descriptors.
            results.emplace_back(std::string(name) + " or created", folder.OpenOrCreate(name).error);
        }
    }
    for (const auto& [what, error] : results) {
        EXPECT_EQ(error, std::errc::too_many_files_open) << what << ": " << error.message();
    }
    // The limit left both files unchanged and added none.
    EXPECT_EQ(NamesIn(temp.Path()), (std::vector<std::string>{"ZAVRO.001", "zavro.002"}));
}

}  // namespace
}  // namespace zavro
