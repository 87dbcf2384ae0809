#pragma once

// Writes the sound of a run as a 16-bit PCM WAV file, frame by frame as it was rendered;
// frames that nobody rendered are silence, so the file stays aligned to the run's time.
// Sound and silence go to the file in blocks of bounded size however long the run, and the
// file appears under its name only once Finish has completed it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/headless/OutputFile.h"
#include "port/AudioOutput.h"

namespace zavro {

class WavWriter {
public:
    // The file begins with the sound of retrace `firstRetrace`.
    explicit WavWriter(const std::string& path, std::int64_t firstRetrace = 0);

    // `samples` are interleaved frames starting at frame `firstFrame` of the run, at or after
    // the file's first. Every block must have the format of the first one: a WAV file has one
    // rate and one channel count.
    // Throws std::runtime_error, before writing any of it, for a block that would take the
    // file past what a WAV file can hold.
    void Write(const AudioFormat& format, std::int64_t firstFrame, std::span<const std::int16_t> samples);

    // Pads the file with silence to the start of retrace `retraces` of the run, completes its
    // header and puts it in place. A run that rendered no sound at all gives silence in
    // `fallback`.
    void Finish(std::int64_t retraces, const AudioFormat& fallback);
    // Finish in two steps, for a file put in place only once every output of a run is
    // complete: Complete pads and ends the file, Commit puts it in place.
    void Complete(std::int64_t retraces, const AudioFormat& fallback);
    void Commit();

    // The most frames of `format` one file holds: its sizes are 32-bit, so header and data
    // together stay within 4 GiB.
    static std::int64_t MostFrames(const AudioFormat& format);

private:
    void MakeRoomFor(std::int64_t frames) const;
    void WriteSilence(std::int64_t frames);
    void WriteHeader(std::uint32_t dataBytes);

    void TakeFormat(const AudioFormat& format);

    std::string path_;
    OutputFile file_;
    std::int64_t firstRetrace_;
    std::optional<AudioFormat> format_;
    // The run's frame the file begins with, and the frames it holds.
    std::int64_t firstFrame_ = 0;
    std::int64_t frames_ = 0;
    std::vector<char> bytes_;
};

}  // namespace zavro
