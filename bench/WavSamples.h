#pragma once

// A 16-bit PCM WAV file read whole, as the recorder writes it: its samples as values of
// -1 to 1 (32768 to the unit), one vector a channel.

#include <filesystem>
#include <vector>

namespace zavro::bench {

struct WavSamples {
    int rate = 0;
    std::vector<std::vector<double>> channels;

    std::size_t Frames() const { return channels.empty() ? 0 : channels.front().size(); }
};

// Throws std::runtime_error naming the file when it cannot be read or is no 16-bit PCM WAV.
WavSamples ReadWav(const std::filesystem::path& path);

}  // namespace zavro::bench
