/*
 * Splits an Annex B byte stream into NAL units and joins them back, removes and restores
 * emulation-prevention bytes, and reads and writes header fields bit by bit, most significant bit
 * first. Splitting returns views into the caller's buffer, so the stream must outlive the units. A
 * caller typically splits a stream, unescapes a unit's payload, reads or overwrites its fields,
 * escapes it again, and appends it behind a fresh four-byte start code.
 */
#include "host/export/H264Bits.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace zavro::h264 {

std::vector<std::span<const std::uint8_t>> SplitNalUnits(std::span<const std::uint8_t> stream) {
    std::vector<std::span<const std::uint8_t>> units;
    std::size_t start = 0;
    bool inUnit = false;
    std::size_t zeros = 0;
    auto close = [&](std::size_t end) {
        // Bytes before the first start code are dropped, and an empty unit, such as one between
        // two adjacent start codes, is skipped.
        if (inUnit && end > start) units.push_back(stream.subspan(start, end - start));
    };
    for (std::size_t i = 0; i < stream.size(); ++i) {
        // A start code is two or more zeros and then a one; at most three of those zeros are cut
        // from the unit before, so in 00 00 00 00 01 one zero stays with the previous unit.
        if (stream[i] == 1 && zeros >= 2) {
            close(i - std::min<std::size_t>(zeros, 3));
            start = i + 1;
            inUnit = true;
        }
        zeros = stream[i] == 0 ? zeros + 1 : 0;
    }
    // Zeros after a unit's last byte belong to the stream, not to the unit.
    std::size_t end = stream.size();
    while (end > start && stream[end - 1] == 0) --end;
    close(end);
    return units;
}

void AppendNalUnit(std::vector<std::uint8_t>& stream, std::span<const std::uint8_t> nal) {
    stream.insert(stream.end(), {0, 0, 0, 1});
    stream.insert(stream.end(), nal.begin(), nal.end());
}

std::vector<std::uint8_t> Unescape(std::span<const std::uint8_t> payload) {
    std::vector<std::uint8_t> fields;
    fields.reserve(payload.size());
    int zeros = 0;
    for (std::uint8_t byte : payload) {
        // A 3 after two zeros is an emulation-prevention byte: it is dropped and the zero count
        // restarts, so in 00 00 03 03 the second 3 is kept.
        if (zeros >= 2 && byte == 3) {
            zeros = 0;
            continue;
        }
        fields.push_back(byte);
        zeros = byte == 0 ? zeros + 1 : 0;
    }
    return fields;
}

std::vector<std::uint8_t> Escape(std::span<const std::uint8_t> payload) {
    std::vector<std::uint8_t> escaped;
    escaped.reserve(payload.size() + payload.size() / 64 + 1);
    int zeros = 0;
    for (std::uint8_t byte : payload) {
        // After two zeros, any byte from 0 to 3 would form or imitate a start code, so a 3 goes in
        // before it: 00 00 01 becomes 00 00 03 01.
        if (zeros >= 2 && byte <= 3) {
            escaped.push_back(3);
            zeros = 0;
        }
        escaped.push_back(byte);
        zeros = byte == 0 ? zeros + 1 : 0;
    }
    // Only CABAC's padding words end a payload in zeros; a unit may not end so, or the next
    // start code would take them.
    if (zeros >= 2) escaped.push_back(3);
    return escaped;
}

std::uint32_t BitReader::Bits(int count) {
    // Bits are counted from the most significant bit of the first byte; count must be at most 32
    // for the value to fit.
    if (position_ + static_cast<std::size_t>(count) > data_.size() * 8) {
        throw std::runtime_error("an H.264 header ends early");
    }
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i, ++position_) {
        value = (value << 1) | ((data_[position_ / 8] >> (7 - position_ % 8)) & 1);
    }
    return value;
}

std::uint32_t BitReader::Ue() {
    int leadingZeros = 0;
    while (!Flag()) {
        // More than 31 leading zeros would overflow the 32-bit result.
        if (++leadingZeros > 31) throw std::runtime_error("an H.264 header holds a field too long");
    }
    // Exp-Golomb: n zeros, a one, then n bits, read as 2^n - 1 plus those bits; for 00101, n is 2
    // and the bits are 01, giving 3 + 1 = 4.
    return ((std::uint32_t{1} << leadingZeros) - 1) + Bits(leadingZeros);
}

std::int32_t BitReader::Se() {
    const std::uint32_t code = Ue();
    // Codes 1, 2, 3, 4 become 1, -1, 2, -2, and code 0 stays 0.
    const auto magnitude = static_cast<std::int32_t>((code + 1) / 2);
    return code % 2 == 1 ? magnitude : -magnitude;
}

void BitWriter::Bits(std::uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i) {
        // used_ starts at 8, so the first bit ever written opens a new byte.
        if (used_ == 8) {
            bytes_.push_back(0);
            used_ = 0;
        }
        bytes_.back() = static_cast<std::uint8_t>(bytes_.back() | (((value >> i) & 1) << (7 - used_)));
        ++used_;
    }
}

void BitWriter::Ue(std::uint32_t value) {
    if (value >= 0x7fffffff) throw std::invalid_argument("an H.264 header field too large to write");
    const std::uint32_t code = value + 1;
    // code = value + 1 is written as `length` zeros and then its own length + 1 bits: value 4
    // gives code 5, binary 101, written as 00101.
    const int length = std::bit_width(code) - 1;
    Bits(0, length);
    Bits(code, length + 1);
}

void BitWriter::Se(std::int32_t value) {
    const std::int64_t wide = value;
    // Positive values map to odd codes 2v - 1 and the rest to even codes -2v, the inverse of
    // BitReader::Se.
    Ue(static_cast<std::uint32_t>(wide > 0 ? 2 * wide - 1 : -2 * wide));
}

void BitWriter::Close() {
    Flag(true);
    // The rest of the last byte is already zero, so marking it full leaves the stop bit and zero
    // padding, and any later bit starts a new byte.
    used_ = 8;
}

void OverwriteBits(std::vector<std::uint8_t>& data, std::size_t position, int count, std::uint32_t value) {
    if (position + static_cast<std::size_t>(count) > data.size() * 8) {
        throw std::runtime_error("an H.264 header ends early");
    }
    for (int i = count - 1; i >= 0; --i, ++position) {
        // Each bit is set or cleared in place, so the field keeps its width: only the low `count`
        // bits of value are written.
        const auto mask = static_cast<std::uint8_t>(0x80 >> (position % 8));
        std::uint8_t& byte = data[position / 8];
        byte =
            ((value >> i) & 1) != 0 ? static_cast<std::uint8_t>(byte | mask) : static_cast<std::uint8_t>(byte & ~mask);
    }
}

}  // namespace zavro::h264
