/*
 * Helpers that let the test suites run show code on a headless host and inspect what it produced.
 * Data files are either in memory, reaching the show through DataFiles, or on disk in a
 * ScratchDirectory whose TemporaryFolder is deleted on destruction. FrameLog installs itself as
 * the host's single frame observer and records each handed-over frame under its retrace number.
 * The remaining functions build picture and palette files, read text back from frames and text
 * memory, and hash dumps.
 */
#include "tests/TestSupport.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <sstream>
#include <stdexcept>

#include "apps/TraceJsonLines.h"
#include "port/BiosTables.h"
#include "video/Display.h"
#include "video/Machine.h"
#include "video/Palette.h"
#include "video/RuntimeError.h"

namespace zavro::testing {

void DataFiles::WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    folder_.Write(name, bytes);
}

std::vector<std::uint8_t> DataFiles::ReadFile(const std::string& name) const {
    auto bytes = folder_.Read(name);
    if (!bytes) throw std::runtime_error("no data file " + name);
    return std::move(*bytes);
}

// The source is the build's output folder, read through ReadGeneratedFile, so a missing generated
// file throws before anything is written.
void DataFiles::CopyGeneratedFile(const std::string& name) const { folder_.Write(name, ReadGeneratedFile(name)); }

std::vector<std::string> DataFiles::CopyGeneratedFiles() const {
    std::vector<std::string> names = GeneratedFileNames();
    for (const std::string& name : names) CopyGeneratedFile(name);
    return names;
}

int ShowTest::ExitStatusOf(const std::function<void()>& routine) {
    // The key is placed 1000 retraces past the current count, so it is still ahead of the run
    // however many retraces earlier test steps used.
    host.AddKey({"k", host.RetraceCount() + 1000});
    try {
        routine();
    } catch (const ProgramExit& exit) {
        return exit.exitCode;
    } catch (const HostStop& stop) {
        return stop.exitCode;
    }
    // Reached only when the routine returned normally; the failure is non-fatal and -1 stands in
    // for a status.
    ADD_FAILURE() << "the routine returned instead of ending the program";
    return -1;
}

std::array<int, 3> ShowTest::DacEntry(int entry) const {
    const auto& dac = DacContents();
    // Entries are three bytes wide: entry 5 reads bytes 15, 16 and 17.
    const auto base = static_cast<std::size_t>(entry * 3);
    return {dac[base], dac[base + 1], dac[base + 2]};
}

std::array<int, 3> ShowTest::ShadowEntry(int entry) {
    const Machine& machine = TheMachine();
    const auto e = static_cast<std::size_t>(entry);
    return {machine.ShadowRed[e], machine.ShadowGreen[e], machine.ShadowBlue[e]};
}

// With no kept set, every frame is stored in full.
FrameLog::FrameLog(HeadlessHost& host) : host_(host) { Attach({}); }

FrameLog::FrameLog(HeadlessHost& host, const std::vector<std::int64_t>& keptFrames, HeadlessHost::FrameObserver onFrame)
    : host_(host), kept_(std::in_place, keptFrames.begin(), keptFrames.end()) {
    Attach(std::move(onFrame));
}

// The host must not call back into a log that is gone.
FrameLog::~FrameLog() { host_.SetFrameObserver(nullptr); }

void FrameLog::Attach(HeadlessHost::FrameObserver onFrame) {
    // The lambda captures `this`, which is why the destructor clears the observer and copying is
    // deleted.
    host_.SetFrameObserver([this, onFrame = std::move(onFrame)](std::int64_t retrace, const Frame& frame) {
        dacs_[retrace] = frame.dac;
        // `insert_or_assign` lets a later frame with the same retrace replace the stored one, as
        // `dacs_` does one line up.
        if (!kept_ || kept_->contains(retrace)) frames_.insert_or_assign(retrace, frame);
        if (onFrame) onFrame(retrace, frame);
    });
}

bool FrameLog::Has(std::int64_t retrace) const { return frames_.contains(retrace); }

const Frame& FrameLog::At(std::int64_t retrace) const {
    const auto found = frames_.find(retrace);
    if (found == frames_.end()) {
        throw std::out_of_range("no frame was kept at retrace " + std::to_string(retrace));
    }
    return found->second;
}

std::array<int, 3> FrameLog::DacEntry(std::int64_t retrace, int entry) const {
    const auto found = dacs_.find(retrace);
    if (found == dacs_.end()) {
        // This differs from At: a retrace can have a DAC here while At throws because its whole
        // frame was not kept.
        throw std::out_of_range("no frame was handed over at retrace " + std::to_string(retrace));
    }
    const auto base = static_cast<std::size_t>(entry * 3);
    return {found->second[base], found->second[base + 1], found->second[base + 2]};
}

TemporaryFolder::TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zavro-test-XXXXXX").string();
    // mkdtemp overwrites the six X's in the buffer in place, so `pattern` becomes the new folder's
    // path.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    namespace fs = std::filesystem;
    // A test may have left folders read-only; they must be writable to be emptied.
    std::error_code error;
    // Every call uses the error_code overloads, so a destructor never throws; any error ends the
    // walk, and removal is still attempted.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, error);
    for (fs::recursive_directory_iterator it(path_, error), end; !error && it != end; it.increment(error)) {
        // Symlinked folders are not followed, so permissions outside the temporary folder stay
        // untouched.
        if (it->is_directory(error) && !it->is_symlink(error)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
        }
    }
    fs::remove_all(path_, error);
}

void ScratchDirectory::WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    // `trunc` replaces an existing file of the same name.
    std::ofstream out(Path() + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) throw std::runtime_error("cannot write " + name);
}

std::vector<std::uint8_t> ScratchDirectory::ReadFile(const std::string& name) const {
    std::ifstream in(Path() + "/" + name, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + name);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void ScratchDirectory::CopyGeneratedFile(const std::string& name) const {
    // With default options copy_file throws if the target already exists.
    std::filesystem::copy_file(BinDirectory() + "/" + name, Path() + "/" + name);
}

std::vector<std::string> ScratchDirectory::CopyGeneratedFiles() const {
    std::vector<std::string> names = GeneratedFileNames();
    for (const std::string& name : names) CopyGeneratedFile(name);
    return names;
}

std::vector<std::string> GeneratedFileNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(BinDirectory())) {
        const std::string name = entry.path().filename().string();
        // `rfind` starting at position 0 is a prefix test: only names beginning "ZAVRO.0" are
        // kept.
        if (name.rfind("ZAVRO.0", 0) == 0) names.push_back(name);
    }
    // Sorted, because directory iteration order is unspecified.
    std::sort(names.begin(), names.end());
    return names;
}

std::string TraceFields(const TraceEvent& event) {
    // The recorder writes {"retrace":N,"event":"E",FIELDS} and a line end.
    std::string prefix = TraceJsonLine(0, TraceEvent{event.event, {}});
    // Dropping the last two characters removes the closing brace and a one-character line end,
    // leaving the part every line of this event shares.
    prefix.resize(prefix.size() - 2);
    const std::string line = TraceJsonLine(0, event);
    if (line.size() <= prefix.size() + 2) return {};
    // The fields follow a comma and precede "}" and the line end: with a 25-character prefix and a
    // 40-character line, they start at 26 and are 40 − 25 − 3 = 12 characters long.
    return line.substr(prefix.size() + 1, line.size() - prefix.size() - 3);
}

void SceneTest::RunLogged(void (*scene)(), const std::vector<std::int64_t>& wanted) {
    // `emplace` destroys the old log first, so its destructor clears the observer before the new
    // log attaches its own.
    log.emplace(host, wanted);
    scene();
}

std::string BinDirectory() { return ZAVRO_BIN_DIR; }

std::vector<std::uint8_t> ReadTestFile(const std::string& path) {
    std::ifstream in(std::string(ZAVRO_TESTS_DIR) + "/" + path, std::ios::binary);
    if (!in) throw std::runtime_error("no test file " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> ReadGeneratedFile(const std::string& name) {
    std::ifstream in(BinDirectory() + "/" + name, std::ios::binary);
    if (!in) throw std::runtime_error("no generated " + name + " in " + BinDirectory());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

namespace {

// Type 0xFD, segment 0xA000, offset 0, length 64000.
const std::vector<std::uint8_t> kPictureHeader = {0xFD, 0, 0xA0, 0, 0, 0x00, 0xFA};

}  // namespace

std::vector<std::uint8_t> PictureFile(std::uint8_t fill) {
    return PictureFileOf(std::vector<std::uint8_t>(kVisibleBytes, fill));
}

std::vector<std::uint8_t> PictureFileOf(const std::vector<std::uint8_t>& pixels) {
    std::vector<std::uint8_t> bytes = kPictureHeader;
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    return bytes;
}

std::vector<std::uint8_t> PictureFileOf(const std::function<std::uint8_t(int x, int y)>& pixelAt) {
    std::vector<std::uint8_t> bytes = kPictureHeader;
    // Rows are written in order, top to bottom, matching the screen's memory layout.
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) bytes.push_back(pixelAt(x, y));
    }
    return bytes;
}

std::set<int> PictureIndices(const std::vector<std::uint8_t>& pictureFile) {
    // Skips the header; repeated pixel values collapse into one index.
    return {pictureFile.begin() + static_cast<std::ptrdiff_t>(kPictureHeader.size()), pictureFile.end()};
}

std::vector<std::uint8_t> PaletteFileOf(const std::function<std::array<int, 3>(int entry)>& colourOf) {
    std::vector<std::uint8_t> bytes;
    for (int entry = 0; entry < 256; ++entry) {
        // Each component is narrowed to a byte, so values above 255 wrap.
        for (const int component : colourOf(entry)) bytes.push_back(static_cast<std::uint8_t>(component));
    }
    return bytes;
}

char GlyphAt(const Frame& frame, int left, int top, int colour) {
    std::array<std::uint8_t, 8> rows{};
    for (int line = 0; line < 8; ++line) {
        for (int bit = 0; bit < 8; ++bit) {
            const int pixel = frame.videoMemory[static_cast<std::size_t>((top + line) * kScreenWidth + left + bit)];
            if (pixel == colour) {
                // The leftmost pixel is the high bit: a match at bit 2 sets 0x20 in that row.
                rows[static_cast<std::size_t>(line)] |= static_cast<std::uint8_t>(0x80 >> bit);
            } else if (pixel != 0) {
                return '?';
            }
        }
    }
    // Only codes 32 to 126 are tried, each against its eight font rows starting at `code * 8`.
    for (int code = 32; code < 127; ++code) {
        if (std::equal(rows.begin(), rows.end(), Font8x8.begin() + code * 8)) return static_cast<char>(code);
    }
    return '?';
}

std::string TextAtCells(const Frame& frame, int row, int column, int count, int colour) {
    std::string text;
    // One-based cells map to pixels: row 3, column 5 gives top 16, left 32.
    for (int cell = 0; cell < count; ++cell) text += GlyphAt(frame, (column - 1 + cell) * 8, (row - 1) * 8, colour);
    return text;
}

namespace {

std::string TextRowOf(std::span<const std::uint8_t> cells, int row) {
    std::string text;
    for (int column = 1; column <= 80; ++column) {
        // Each cell takes two bytes, the character first: row 2, column 1 is at offset 160.
        text += static_cast<char>(cells[static_cast<std::size_t>(((row - 1) * 80 + column - 1) * 2)]);
    }
    // For an all-blank row, `find_last_not_of` returns npos, and npos + 1 wraps to 0, giving an
    // empty string.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

}  // namespace

std::string TextScreenRow(int row) { return TextRowOf(TheMachine().TextMemory, row); }

std::string TextScreenRow(const Frame& frame, int row) { return TextRowOf(frame.textCells, row); }

std::vector<std::uint8_t> BytesOf(std::string_view text) { return {text.begin(), text.end()}; }

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields no characters, so the result is empty.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A final line without a line end is still included; a trailing line end adds no empty line.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

std::array<std::uint8_t, kDacSize> DacFilledWith(std::uint8_t component) {
    std::array<std::uint8_t, kDacSize> dac;
    dac.fill(component);
    return dac;
}

std::uint64_t FnvOfDumpAfterMagic(const std::vector<std::uint8_t>& dump) {
    std::uint64_t hash = 14695981039346656037ull;
    // Starting at index 4 skips the magic; the constants are the FNV-1a 64-bit offset basis and
    // prime, so a dump of four bytes or fewer hashes to the basis.
    for (std::size_t i = 4; i < dump.size(); ++i) hash = (hash ^ dump[i]) * 1099511628211ull;
    return hash;
}

}  // namespace zavro::testing
