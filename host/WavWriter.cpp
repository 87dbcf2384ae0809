/*
 * Writes 16-bit PCM WAV files. The header is written with zero sizes when the file is opened. Each
 * block of samples then goes out as little-endian pairs of bytes, with silence filling any gap
 * before the block's first frame. Finish pads the file to the run's length and rewrites the header
 * in place with the real sizes. The first Write, or else Finish's fallback, fixes the format for
 * the whole file.
 */
#include "host/WavWriter.h"

#include <stdexcept>
#include <vector>

#include "host/VirtualAudioSink.h"

namespace zavro {
namespace {

constexpr std::uint32_t kHeaderBytes = 44;

void PutLittleEndian(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

WavWriter::WavWriter(const std::string& path) : path_(path), out_(path, std::ios::binary | std::ios::trunc) {
    if (!out_) throw std::runtime_error("cannot write " + path);
    // The format is not known yet, so this placeholder header uses a default AudioFormat.
    WriteHeader(0);
}

void WavWriter::WriteHeader(std::uint32_t dataBytes) {
    const AudioFormat format = format_.value_or(AudioFormat{});
    const auto channels = static_cast<std::uint32_t>(format.channels);
    const auto rate = static_cast<std::uint32_t>(format.rate);
    out_.write("RIFF", 4);
    // The RIFF size counts everything after its own 8 bytes, which is 36 plus the data.
    PutLittleEndian(out_, kHeaderBytes - 8 + dataBytes, 4);
    out_.write("WAVEfmt ", 8);
    PutLittleEndian(out_, 16, 4);
    PutLittleEndian(out_, 1, 2);  // PCM
    PutLittleEndian(out_, channels, 2);
    PutLittleEndian(out_, rate, 4);
    // Byte rate, then block alignment. For example, 44100 Hz stereo gives 176400 and 4.
    PutLittleEndian(out_, rate * channels * 2, 4);
    PutLittleEndian(out_, channels * 2, 2);
    PutLittleEndian(out_, 16, 2);
    out_.write("data", 4);
    PutLittleEndian(out_, dataBytes, 4);
}

void WavWriter::WriteSilence(std::int64_t frames) {
    // This relies on format_ being set, which both callers do before calling.
    const std::vector<char> zeros(static_cast<std::size_t>(frames * format_->channels * 2), 0);
    out_.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    frames_ += frames;
}

void WavWriter::Write(const AudioFormat& format, std::int64_t firstFrame, std::span<const std::int16_t> samples) {
    if (!format_) format_ = format;
    if (format != *format_) {
        throw std::runtime_error(path_ + ": the run changed its sound format, and a WAV file holds only one");
    }
    // A block starting past the frames written so far is preceded by silence. A block starting at
    // or before that point is appended as it is.
    if (firstFrame > frames_) WriteSilence(firstFrame - frames_);
    bytes_.resize(samples.size() * 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const auto value = static_cast<std::uint16_t>(samples[i]);
        bytes_[2 * i] = static_cast<char>(value & 0xFF);
        bytes_[2 * i + 1] = static_cast<char>(value >> 8);
    }
    out_.write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
    frames_ += static_cast<std::int64_t>(samples.size()) / format.channels;
}

void WavWriter::Finish(std::int64_t retraces, const AudioFormat& fallback) {
    if (!format_) format_ = fallback;
    const std::int64_t total = VirtualAudioSink::FramesDueBy(retraces, format_->rate);
    if (total > frames_) WriteSilence(total - frames_);
    const std::int64_t dataBytes = frames_ * format_->channels * 2;
    // Both size fields are 32 bits, so the whole file must stay within 0xFFFFFFFF bytes.
    if (dataBytes + kHeaderBytes > 0xFFFFFFFFll) throw std::runtime_error(path_ + ": too long for a WAV file");
    // The header is always 44 bytes, so rewriting it at the start leaves the samples untouched.
    out_.seekp(0);
    WriteHeader(static_cast<std::uint32_t>(dataBytes));
    if (!out_.flush()) throw std::runtime_error("cannot finish writing " + path_);
}

}  // namespace zavro
