#pragma once

// What the suites share: show code run on a headless host, from the state the program
// starts with, and the means to watch what it does retrace by retrace.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/Frame.h"
#include "host/HeadlessHost.h"

namespace zavro::testing {

// Binds a fresh headless host and resets all state, as at program start (the start-up
// 80-column text screen is current; call SelectGraphicsScreen for the graphics screen).
class ShowTest : public ::testing::Test {
protected:
    ShowTest();
    ~ShowTest() override;

    // Runs `routine`, which is expected to end the program; returns the exit status. A key
    // is scripted to answer an error report.
    int ExitStatusOf(const std::function<void()>& routine);

    // The DAC entry `entry` as (r, g, b) now.
    std::array<int, 3> DacEntry(int entry) const;

    HeadlessHost host;
};

// Keeps a copy of every frame handed over while it is attached.
class FrameLog {
public:
    explicit FrameLog(HeadlessHost& host);
    const Frame& At(std::int64_t retrace) const;
    bool Has(std::int64_t retrace) const;
    std::array<int, 3> DacEntry(std::int64_t retrace, int entry) const;

private:
    std::vector<std::pair<std::int64_t, Frame>> frames_;
};

// A folder of its own for a test, made the working directory while the object lives.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    std::string Path() const { return path_; }
    void WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
    std::vector<std::uint8_t> ReadFile(const std::string& name) const;

private:
    std::string path_;
    std::string previous_;
};

// Where the build put the programs and the generated data files.
std::string BinDirectory();

// The bytes of a data file the build generated, such as "ZAVRO.005".
std::vector<std::uint8_t> ReadGeneratedFile(const std::string& name);

}  // namespace zavro::testing
