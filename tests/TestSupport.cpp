#include "tests/TestSupport.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "driver/Program.h"
#include "video/Display.h"
#include "video/HostBinding.h"
#include "video/RuntimeError.h"

namespace zavro::testing {

ShowTest::ShowTest() {
    BindHost(&host);
    ResetProgramState();
}

ShowTest::~ShowTest() { BindHost(nullptr); }

int ShowTest::ExitStatusOf(const std::function<void()>& routine) {
    host.AddKey({"k", host.RetraceCount() + 1000});
    try {
        routine();
    } catch (const ProgramExit& exit) {
        return exit.exitCode;
    } catch (const HostStop& stop) {
        return stop.exitCode;
    }
    ADD_FAILURE() << "the routine returned instead of ending the program";
    return -1;
}

std::array<int, 3> ShowTest::DacEntry(int entry) const {
    Frame frame;
    CaptureFrame(frame);
    const auto base = static_cast<std::size_t>(entry * 3);
    return {frame.dac[base], frame.dac[base + 1], frame.dac[base + 2]};
}

FrameLog::FrameLog(HeadlessHost& host) {
    host.SetFrameObserver([this](std::int64_t retrace, const Frame& frame) { frames_.emplace_back(retrace, frame); });
}

bool FrameLog::Has(std::int64_t retrace) const {
    for (const auto& [at, frame] : frames_) {
        if (at == retrace) return true;
    }
    return false;
}

const Frame& FrameLog::At(std::int64_t retrace) const {
    for (const auto& [at, frame] : frames_) {
        if (at == retrace) return frame;
    }
    throw std::out_of_range("no frame was handed over at retrace " + std::to_string(retrace));
}

std::array<int, 3> FrameLog::DacEntry(std::int64_t retrace, int entry) const {
    const Frame& frame = At(retrace);
    const auto base = static_cast<std::size_t>(entry * 3);
    return {frame.dac[base], frame.dac[base + 1], frame.dac[base + 2]};
}

ScratchDirectory::ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zavro-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a scratch directory");
    path_ = pattern;
    previous_ = std::filesystem::current_path().string();
    std::filesystem::current_path(path_);
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code error;
    std::filesystem::current_path(previous_, error);
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, error);
    std::filesystem::remove_all(path_, error);
}

void ScratchDirectory::WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    std::ofstream out(path_ + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) throw std::runtime_error("cannot write " + name);
}

std::vector<std::uint8_t> ScratchDirectory::ReadFile(const std::string& name) const {
    std::ifstream in(path_ + "/" + name, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + name);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string BinDirectory() { return ZAVRO_BIN_DIR; }

std::vector<std::uint8_t> ReadGeneratedFile(const std::string& name) {
    std::ifstream in(BinDirectory() + "/" + name, std::ios::binary);
    if (!in) throw std::runtime_error("no generated " + name + " in " + BinDirectory());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace zavro::testing
