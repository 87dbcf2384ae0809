#pragma once

// The bit-level side of H.264 that a writer of pictures of its own needs: the NAL units of an
// Annex B byte stream, their payload with and without the bytes that keep start codes out of
// it, and the fixed-width and Exp-Golomb fields of the headers.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zavro::h264 {

enum NalType : std::uint8_t { kSlice = 1, kIdrSlice = 5, kSequenceParameters = 7, kPictureParameters = 8 };

inline NalType TypeOf(std::span<const std::uint8_t> nal) { return static_cast<NalType>(nal[0] & 0x1f); }
// Whether later pictures may refer to the picture the unit belongs to.
inline bool IsReference(std::span<const std::uint8_t> nal) { return (nal[0] & 0x60) != 0; }

// The NAL units of an Annex B stream, each without its start code (never empty).
std::vector<std::span<const std::uint8_t>> SplitNalUnits(std::span<const std::uint8_t> stream);

// Appends a start code and `nal` to an Annex B stream.
void AppendNalUnit(std::vector<std::uint8_t>& stream, std::span<const std::uint8_t> nal);

// A NAL unit's payload as its fields were written, without the emulation-prevention bytes;
// and back, with them put in.
std::vector<std::uint8_t> Unescape(std::span<const std::uint8_t> payload);
std::vector<std::uint8_t> Escape(std::span<const std::uint8_t> payload);

// Reads header fields; throws std::runtime_error past the end.
class BitReader {
public:
    explicit BitReader(std::span<const std::uint8_t> data) : data_(data) {}

    std::uint32_t Bits(int count);
    bool Flag() { return Bits(1) != 0; }
    std::uint32_t Ue();
    std::int32_t Se();
    std::size_t Position() const { return position_; }

private:
    std::span<const std::uint8_t> data_;
    std::size_t position_ = 0;
};

class BitWriter {
public:
    void Bits(std::uint32_t value, int count);
    void Flag(bool value) { Bits(value ? 1 : 0, 1); }
    void Ue(std::uint32_t value);
    void Se(std::int32_t value);
    // The stop bit and the zeros to the byte's end that close a payload.
    void Close();
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
    int used_ = 8;  // bits used of the last byte
};

// Writes `value` over the `count` bits from bit `position` of `data`.
void OverwriteBits(std::vector<std::uint8_t>& data, std::size_t position, int count, std::uint32_t value);

}  // namespace zavro::h264
