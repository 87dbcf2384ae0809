#pragma once

// Writes the sound of a run as a 16-bit PCM WAV file, frame by frame as it was rendered;
// frames that nobody rendered are silence, so the file stays aligned to the run's time.

#include <cstdint>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "port/AudioOutput.h"

namespace zavro {

class WavWriter {
public:
    explicit WavWriter(const std::string& path);

    // `samples` are interleaved frames starting at frame `firstFrame` of the run. Every block
    // must have the format of the first one: a WAV file has one rate and one channel count.
    void Write(const AudioFormat& format, std::int64_t firstFrame, std::span<const std::int16_t> samples);

    // Pads the file with silence to `retraces` of the run and completes its header. A run
    // that rendered no sound at all gives silence in `fallback`.
    void Finish(std::int64_t retraces, const AudioFormat& fallback);

private:
    void WriteSilence(std::int64_t frames);
    void WriteHeader(std::uint32_t dataBytes);

    std::string path_;
    std::ofstream out_;
    std::optional<AudioFormat> format_;
    std::int64_t frames_ = 0;
    std::vector<char> bytes_;
};

}  // namespace zavro
