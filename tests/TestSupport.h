#pragma once

// What the suites share: show code run on a headless host, from the state the program
// starts with, and the means to watch what it does retrace by retrace.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "driver/ShowRun.h"
#include "host/desktop/PosixDataFolder.h"
#include "host/headless/HeadlessHost.h"
#include "host/headless/MemoryDataFolder.h"
#include "port/Frame.h"

namespace zavro::testing {

// The show's data files for a test, in memory: what a test writes here is what the show
// reads, and what the show creates can be read back.
class DataFiles {
public:
    explicit DataFiles(MemoryDataFolder& folder) : folder_(folder) {}
    void WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
    // The bytes under exactly `name`; throws std::runtime_error when there is no such file.
    std::vector<std::uint8_t> ReadFile(const std::string& name) const;
    bool Has(const std::string& name) const { return folder_.Read(name).has_value(); }
    void Remove(const std::string& name) const { folder_.Remove(name); }
    // Copies in a data file the build generated, such as "ZAVRO.005".
    void CopyGeneratedFile(const std::string& name) const;
    // Copies in every generated data file; returns their names.
    std::vector<std::string> CopyGeneratedFiles() const;

private:
    MemoryDataFolder& folder_;
};

// A fresh run of the show on a headless host whose data folder is in memory and empty: the
// machine as at program start (the start-up 80-column text screen is current; call
// SelectGraphicsScreen for the graphics screen).
class ShowTest : public ::testing::Test {
protected:
    ShowTest() : ShowTest(memoryFolder) {}
    // The show reads its data files from `folder` instead; `files` still writes to the
    // in-memory one.
    explicit ShowTest(DataFolder& folder) : host(folder) { run.emplace(host); }

    // Ends the run and starts a fresh one on the same host and data files.
    void RestartRun() {
        run.reset();
        run.emplace(host);
    }

    // Runs `routine`, which is expected to end the program; returns the exit status. A key
    // is scripted to answer an error report.
    int ExitStatusOf(const std::function<void()>& routine);

    // The DAC entry `entry` as (r, g, b) now.
    std::array<int, 3> DacEntry(int entry) const;

    // The ShadowPalette entry `entry` as (r, g, b) now.
    static std::array<int, 3> ShadowEntry(int entry);

    MemoryDataFolder memoryFolder;
    DataFiles files{memoryFolder};
    HeadlessHost host;
    std::optional<ShowRun> run;
};

// Keeps the DAC of every frame handed over while it is attached, and whole frames: all of
// them, or only those of the kept retraces, since a long scene's every frame would take
// hundreds of megabytes. `onFrame`, when given, sees every frame after the log.
class FrameLog {
public:
    explicit FrameLog(HeadlessHost& host);
    FrameLog(HeadlessHost& host, const std::vector<std::int64_t>& keptFrames, HeadlessHost::FrameObserver onFrame = {});
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    const Frame& At(std::int64_t retrace) const;
    bool Has(std::int64_t retrace) const;
    std::array<int, 3> DacEntry(std::int64_t retrace, int entry) const;
    // How many frames were handed over.
    std::size_t Count() const { return dacs_.size(); }

private:
    void Attach(HeadlessHost::FrameObserver onFrame);

    HeadlessHost& host_;
    std::optional<std::set<std::int64_t>> kept_;
    std::map<std::int64_t, std::array<std::uint8_t, kDacSize>> dacs_;
    std::map<std::int64_t, Frame> frames_;
};

// A fresh folder under the system's temporary folder, removed with all it holds, even
// folders a test left read-only. The working directory is left alone.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A temporary folder with what the suites put in it and read back from it.
class ScratchDirectory {
public:
    std::string Path() const { return folder_.Path().string(); }
    void WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
    std::vector<std::uint8_t> ReadFile(const std::string& name) const;
    // Copies in a data file the build generated, such as "ZAVRO.005".
    void CopyGeneratedFile(const std::string& name) const;
    // Copies in every generated data file; returns their names.
    std::vector<std::string> CopyGeneratedFiles() const;

private:
    TemporaryFolder folder_;
};

// A folder on disk and the data folder over it: a base class placed before ShowTest, so the
// show can read from it as the programs do (ShowTest(disk)).
struct FolderOnDisk {
    ScratchDirectory folder;
    PosixDataFolder disk{folder.Path()};
};

// A scene's suite: `log` watches the last run.
class SceneTest : public ShowTest {
protected:
    // Runs `scene`, keeping the DAC of every frame and the whole frames of `wanted`.
    void RunLogged(void (*scene)(), const std::vector<std::int64_t>& wanted);

    std::optional<FrameLog> log;
};

// The names of every data file the build generated, in order.
std::vector<std::string> GeneratedFileNames();

// A trace event's fields as the recorder writes them, without the retrace and the name:
// "\"op\":\"open\",\"name\":\"ZAVRO.005\"".
std::string TraceFields(const TraceEvent& event);

// Where the build put the programs and the generated data files.
std::string BinDirectory();

// The bytes of a file kept with the suites, such as "sound/fuzz-cases/NAME".
std::vector<std::uint8_t> ReadTestFile(const std::string& path);

// The bytes of a data file the build generated, such as "ZAVRO.005".
std::vector<std::uint8_t> ReadGeneratedFile(const std::string& name);

// A picture file's header: the bytes before its 64000 pixels.
inline constexpr std::size_t kPictureHeaderSize = 7;

// A picture file as the show loads it (type 0xFD, 64000 bytes from offset 0) of the whole
// screen in `fill`, of the 64000 `pixels` given, or of the index `pixelAt(x, y)` gives.
std::vector<std::uint8_t> PictureFile(std::uint8_t fill);
std::vector<std::uint8_t> PictureFileOf(const std::vector<std::uint8_t>& pixels);
std::vector<std::uint8_t> PictureFileOf(const std::function<std::uint8_t(int x, int y)>& pixelAt);

// The colour indices a picture file's pixels use.
std::set<int> PictureIndices(const std::vector<std::uint8_t>& pictureFile);

// A palette file: the (r, g, b) of entries 0 to 255 as `colourOf` gives them.
std::vector<std::uint8_t> PaletteFileOf(const std::function<std::array<int, 3>(int entry)>& colourOf);

// Reads the 8 x 8 block of the graphics screen at (left, top) back through the font: pixels
// of `colour` make the glyph, all others must be 0. '?' stands for a block that is no clean
// glyph.
char GlyphAt(const Frame& frame, int left, int top, int colour);

// The same for `count` text cells from (row, column), both counted from 1.
std::string TextAtCells(const Frame& frame, int row, int column, int count, int colour);

// The characters of a row of the 80-column text screen now, or in `frame`, without the
// blanks at its end.
std::string TextScreenRow(int row);
std::string TextScreenRow(const Frame& frame, int row);

// The bytes of `text`, as a file holding it has them.
std::vector<std::uint8_t> BytesOf(std::string_view text);

// The whole of a file as text; empty when there is no such file.
std::string FileText(const std::string& path);

// The lines of `text`, without their line ends.
std::vector<std::string> Lines(const std::string& text);

// The names of what `folder` holds, in the order the file system lists them.
std::vector<std::string> FilesIn(const std::filesystem::path& folder);

// A DAC whose every component of every entry is `component`.
std::array<std::uint8_t, kDacSize> DacFilledWith(std::uint8_t component);

// The hash a recording gives a frame: FNV-1a 64 over the bytes of its dump after the magic.
std::uint64_t FnvOfDumpAfterMagic(const std::vector<std::uint8_t>& dump);

}  // namespace zavro::testing
