/*
 * Builds a WAV file inside an OutputFile. The constructor writes a placeholder header, Write
 * appends samples after filling any gap before them with zeros, and Complete pads to the run's
 * end, seeks back and rewrites the header with the real size before Commit puts the file in place.
 * The first block's format, or the fallback at Complete, fixes the rate and where the file's first
 * frame lies in the run. Every addition is checked against the 32-bit size limit before any of its
 * bytes are written.
 */
#include "host/headless/WavWriter.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "host/present/RetraceRender.h"
#include "port/Host.h"

namespace zavro {
namespace {

// RIFF header, 16-byte fmt chunk and data chunk header: 12 + 24 + 8 bytes.
constexpr std::uint32_t kHeaderBytes = 44;
// Header and data together must stay countable in 32 bits.
constexpr std::int64_t kMostFileBytes = 0xFFFFFFFFll;
// Samples converted or zeros written at a time: the writer's memory does not grow with the
// length of a run.
constexpr std::size_t kBlockBytes = 64 * 1024;

void PutLittleEndian(std::ostream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Two bytes per 16-bit sample, so a stereo frame takes 4 bytes.
std::int64_t BytesPerFrame(const AudioFormat& format) { return std::int64_t{format.channels} * 2; }

}  // namespace

std::int64_t WavWriter::MostFrames(const AudioFormat& format) {
    // For stereo: (4294967295 - 44) / 4 = 1073741812 frames, the remainder dropped.
    return (kMostFileBytes - kHeaderBytes) / BytesPerFrame(format);
}

WavWriter::WavWriter(const std::string& path, std::int64_t firstRetrace)
    : path_(path), file_(path), firstRetrace_(firstRetrace) {
    // A header that says "no data" until Finish writes the real one.
    WriteHeader(0);
    file_.CheckWrites();
}

void WavWriter::WriteHeader(std::uint32_t dataBytes) {
    // Before any format is known, the placeholder carries a default AudioFormat; Complete writes
    // the header again once a format is taken.
    const AudioFormat format = format_.value_or(AudioFormat{});
    const auto channels = static_cast<std::uint32_t>(format.channels);
    const auto rate = static_cast<std::uint32_t>(format.rate);
    std::ostream& out = file_.Stream();
    out.write("RIFF", 4);
    // The RIFF size counts everything after its own 8 bytes: 36 header bytes plus the data.
    PutLittleEndian(out, kHeaderBytes - 8 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    PutLittleEndian(out, 16, 4);
    PutLittleEndian(out, 1, 2);  // PCM
    PutLittleEndian(out, channels, 2);
    PutLittleEndian(out, rate, 4);
    // Byte rate: 44100 Hz in stereo gives 44100 * 2 * 2 = 176400.
    PutLittleEndian(out, rate * channels * 2, 4);
    PutLittleEndian(out, channels * 2, 2);
    PutLittleEndian(out, 16, 2);
    out.write("data", 4);
    PutLittleEndian(out, dataBytes, 4);
}

void WavWriter::MakeRoomFor(std::int64_t frames) const {
    const std::int64_t most = MostFrames(*format_);
    // Compared against the room left, so frames_ + frames is never formed; frames_ never exceeds
    // most.
    if (frames <= most - frames_) return;
    const std::int64_t seconds = most / format_->rate;
    // The last retrace whose sound still fits.
    const std::int64_t lastRetrace = ((most + 1) * kRetracesPerSecond - 1) / format_->rate;
    throw std::runtime_error(path_ + ": a WAV file holds at most 4 GiB, which sound at " +
                             std::to_string(format_->rate) + " Hz in " + std::to_string(format_->channels) +
                             " channels fills by retrace " + std::to_string(lastRetrace) + " (" +
                             std::to_string(seconds / 3600) + " h " + std::to_string(seconds / 60 % 60) + " min " +
                             std::to_string(seconds % 60) + " s); this run goes on longer");
}

void WavWriter::WriteSilence(std::int64_t frames) {
    MakeRoomFor(frames);
    // One shared zero block, so silence of any length needs only 64 KiB.
    static const std::array<char, kBlockBytes> kZeros{};
    std::ostream& out = file_.Stream();
    for (std::int64_t left = frames * BytesPerFrame(*format_); left > 0;) {
        // For 100000 bytes: a 65536-byte block, then 34464.
        const auto block = static_cast<std::streamsize>(std::min<std::int64_t>(left, kBlockBytes));
        out.write(kZeros.data(), block);
        left -= block;
    }
    frames_ += frames;
    file_.CheckWrites();
}

void WavWriter::TakeFormat(const AudioFormat& format) {
    format_ = format;
    // The file's first retrace, in frames of this rate counted from retrace 0 of the run.
    firstFrame_ = RetraceRender::FramesDueBy(firstRetrace_, format.rate);
}

void WavWriter::Write(const AudioFormat& format, std::int64_t firstFrame, std::span<const std::int16_t> samples) {
    if (!format_) TakeFormat(format);
    if (format != *format_) {
        throw std::runtime_error(path_ + ": the run changed its sound format, and a WAV file holds only one");
    }
    const std::int64_t frames = static_cast<std::int64_t>(samples.size()) / format.channels;
    // With firstFrame_ 1000 and frames_ 500, a block at frame 1600 leaves a gap of 100; a block at
    // or before 1500 gives 0.
    const std::int64_t gap = std::max<std::int64_t>(firstFrame - firstFrame_ - frames_, 0);
    // Gap and block are checked together, so nothing is written when the whole would not fit.
    MakeRoomFor(gap + frames);
    if (gap > 0) WriteSilence(gap);
    std::ostream& out = file_.Stream();
    // Holds one block of at most 64 KiB, reused from call to call.
    bytes_.resize(std::min(samples.size() * 2, kBlockBytes));
    while (!samples.empty()) {
        const std::size_t count = std::min(samples.size(), bytes_.size() / 2);
        for (std::size_t i = 0; i < count; ++i) {
            // Through uint16 so the shifts work on the sample's two's-complement bits; low byte
            // first, as WAV is little-endian.
            const auto value = static_cast<std::uint16_t>(samples[i]);
            bytes_[2 * i] = static_cast<char>(value & 0xFF);
            bytes_[2 * i + 1] = static_cast<char>(value >> 8);
        }
        out.write(bytes_.data(), static_cast<std::streamsize>(count * 2));
        samples = samples.subspan(count);
    }
    frames_ += frames;
    file_.CheckWrites();
}

void WavWriter::Finish(std::int64_t retraces, const AudioFormat& fallback) {
    Complete(retraces, fallback);
    Commit();
}

void WavWriter::Commit() { file_.Commit(); }

void WavWriter::Complete(std::int64_t retraces, const AudioFormat& fallback) {
    if (!format_) TakeFormat(fallback);
    // Frames from the file's start to the start of retrace `retraces`; anything short of that
    // becomes silence.
    const std::int64_t total = RetraceRender::FramesDueBy(retraces, format_->rate) - firstFrame_;
    if (total > frames_) WriteSilence(total - frames_);
    std::ostream& out = file_.Stream();
    // Back to the start to overwrite the placeholder; the data after it stays as written.
    out.seekp(0);
    // MakeRoomFor has kept frames_ within MostFrames, so the byte count fits in 32 bits.
    WriteHeader(static_cast<std::uint32_t>(frames_ * BytesPerFrame(*format_)));
    file_.Complete();
}

}  // namespace zavro
