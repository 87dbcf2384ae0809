#pragma once

// A show run on made-up data files: a fresh machine over an in-memory data folder, on a
// headless host whose scripted key answers any error report, so each input costs little.

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace zavro::fuzzing {

// Puts `bytes` in place as the data file `name` and runs `routine` on a fresh machine; the
// show's own ends (its fatal report, the host running out of keys) are normal outcomes.
void RunWithDataFile(const std::string& name, std::span<const std::uint8_t> bytes, const std::function<void()>& routine);

}  // namespace zavro::fuzzing
