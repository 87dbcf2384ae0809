/*
 * Turns an XmModule into the bytes of an XM file: a fixed header with a 256-byte order table, then
 * each pattern packed cell by cell, then each instrument with its header, sample headers and
 * delta-coded 16-bit sample data. Every writer appends little-endian values to one Bytes buffer in
 * file order, and Take hands the buffer out at the end. Require throws std::invalid_argument
 * before the part it guards is written, so a module the format cannot hold yields no bytes at all.
 */
#include <algorithm>
#include <stdexcept>

#include "data/music/XmModule.h"

namespace zavro::data {
namespace {

// 4 bytes of the size field, 8 two-byte fields and 256 order bytes: 4 + 16 + 256 = 276.
constexpr std::uint32_t kHeaderSize = 276;         // from the header size field to the order table's end
// Matches what WriteInstrument writes before the sample headers: 29 bytes of name and counts, 4 +
// 96 keymap + 96 for two envelopes, 8 point and sustain bytes, 2 type bytes, 4 vibrato, 2 fadeout
// and 22 reserved.
constexpr std::uint32_t kInstrumentHeaderSize = 263;
// Three 4-byte lengths, six single bytes and a 22-byte name.
constexpr std::uint32_t kSampleHeaderSize = 40;
constexpr std::uint16_t kLinearFrequencies = 1;
constexpr std::uint8_t kForwardLoop = 1;
constexpr std::uint8_t kSixteenBit = 16;

class Bytes {
public:
    // Keeps only the low byte; U16 and U32 build on it low byte first, so 0x0104 becomes 04 01.
    void U8(unsigned value) { bytes_.push_back(static_cast<std::uint8_t>(value)); }
    void U16(unsigned value) {
        U8(value & 0xFF);
        U8((value >> 8) & 0xFF);
    }
    void U32(std::uint32_t value) {
        U16(value & 0xFFFF);
        U16(value >> 16);
    }
    // Always exactly `size` bytes: longer text is cut, shorter text is padded with zeros, and
    // full-length text gets no terminator.
    void Text(const std::string& text, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) U8(i < text.size() ? static_cast<unsigned char>(text[i]) : 0);
    }
    void Append(const std::vector<std::uint8_t>& more) { bytes_.insert(bytes_.end(), more.begin(), more.end()); }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

void Require(bool condition, const std::string& what) {
    if (!condition) throw std::invalid_argument("XM module: " + what);
}

// A cell packed: a flag byte says which of the five fields follow.
void WriteCell(Bytes& out, const XmCell& cell) {
    // Bit 0x80 marks the cell as packed and bit i stands for field i; a cell with note 49 and
    // instrument 2 becomes 0x83, 49, 2, and an empty cell is the lone byte 0x80. A zero field is
    // left out, so zero always reads back as none.
    const bool fields[5] = {cell.note != 0, cell.instrument != 0, cell.volume != 0, cell.effect != 0, cell.parameter != 0};
    unsigned flags = 0x80;
    for (int i = 0; i < 5; ++i) flags |= fields[i] ? 1u << i : 0u;
    out.U8(flags);
    const std::uint8_t values[5] = {cell.note, cell.instrument, cell.volume, cell.effect, cell.parameter};
    for (int i = 0; i < 5; ++i) {
        if (fields[i]) out.U8(values[i]);
    }
}

void WritePattern(Bytes& out, const XmPattern& pattern, int channels) {
    Require(pattern.rows >= 1 && pattern.rows <= 256, "a pattern has 1 to 256 rows");
    // Cells must cover every row in every channel.
    Require(pattern.cells.size() == static_cast<std::size_t>(pattern.rows * channels), "a pattern's cells do not fill it");
    Bytes packed;
    for (const XmCell& cell : pattern.cells) WriteCell(packed, cell);
    const std::vector<std::uint8_t> data = packed.Take();
    // The packed length has to fit the 16-bit size field written below.
    Require(data.size() <= 0xFFFF, "a pattern packs to more than 64 KiB");
    // Pattern header: its own length (9), packing type 0, the row count and the packed size.
    out.U32(9);
    out.U8(0);
    out.U16(static_cast<unsigned>(pattern.rows));
    out.U16(static_cast<unsigned>(data.size()));
    out.Append(data);
}

void WriteEnvelope(Bytes& out, const XmEnvelope& envelope) {
    for (std::size_t i = 0; i < 12; ++i) {
        // Always 12 points; unused ones are written as zeros.
        const XmEnvelopePoint point = i < envelope.points.size() ? envelope.points[i] : XmEnvelopePoint{0, 0};
        out.U16(point.tick);
        out.U16(point.value);
    }
}

void WriteInstrument(Bytes& out, const XmInstrument& instrument) {
    Require(!instrument.samples.empty() && instrument.samples.size() <= 16, "an instrument has 1 to 16 samples");
    Require(instrument.volumeEnvelope.points.size() <= 12, "an envelope has at most 12 points");
    out.U32(kInstrumentHeaderSize);
    out.Text(instrument.name, 22);
    out.U8(0);
    out.U16(static_cast<unsigned>(instrument.samples.size()));
    out.U32(kSampleHeaderSize);
    for (const std::uint8_t sample : instrument.keymap) {
        // Each keymap entry must index one of this instrument's samples.
        Require(sample < instrument.samples.size(), "the keymap names a missing sample");
        out.U8(sample);
    }
    const XmEnvelope& volume = instrument.volumeEnvelope;
    WriteEnvelope(out, volume);
    // The panning envelope is written empty.
    WriteEnvelope(out, {});
    out.U8(static_cast<unsigned>(volume.points.size()));
    out.U8(0);
    out.U8(volume.sustainPoint < 0 ? 0 : static_cast<unsigned>(volume.sustainPoint));
    out.U8(0);
    out.U8(0);
    out.U8(0);
    out.U8(0);
    out.U8(0);
    // Bit 0 turns the envelope on and bit 1 its sustain; four points with sustain point 1 give 3.
    unsigned volumeType = volume.points.empty() ? 0 : 1;
    if (volume.sustainPoint >= 0) volumeType |= 2;
    out.U8(volumeType);
    out.U8(0);
    out.U8(static_cast<unsigned>(instrument.vibratoType));
    out.U8(static_cast<unsigned>(instrument.vibratoSweep));
    out.U8(static_cast<unsigned>(instrument.vibratoDepth));
    out.U8(static_cast<unsigned>(instrument.vibratoRate));
    out.U16(static_cast<unsigned>(instrument.fadeout));
    out.Text("", 22);

    for (const XmSample& sample : instrument.samples) {
        Require(sample.loopStart + sample.loopLength <= sample.data.size(), "a sample loop runs past its end");
        // Lengths are kept in samples and written in bytes, two per 16-bit sample.
        out.U32(static_cast<std::uint32_t>(sample.data.size() * 2));
        out.U32(static_cast<std::uint32_t>(sample.loopStart * 2));
        out.U32(static_cast<std::uint32_t>(sample.loopLength * 2));
        out.U8(static_cast<unsigned>(std::clamp(sample.volume, 0, 64)));
        // Passing through int8 keeps the two's-complement byte, so -16 is written as 0xF0.
        out.U8(static_cast<std::uint8_t>(static_cast<std::int8_t>(std::clamp(sample.finetune, -128, 127))));
        out.U8(kSixteenBit | (sample.loopLength > 0 ? kForwardLoop : 0));
        out.U8(static_cast<unsigned>(std::clamp(sample.panning, 0, 255)));
        out.U8(static_cast<std::uint8_t>(static_cast<std::int8_t>(std::clamp(sample.relativeNote, -96, 95))));
        out.U8(0);
        out.Text(sample.name, 22);
    }
    // Sample data is stored as the difference from the previous value.
    for (const XmSample& sample : instrument.samples) {
        std::int16_t previous = 0;
        for (const std::int16_t value : sample.data) {
            // The difference wraps modulo 65536, and a reader adding it back wraps the same way:
            // 32767 followed by -32768 is stored as 1.
            out.U16(static_cast<std::uint16_t>(value - previous));
            previous = value;
        }
    }
}

}  // namespace

std::vector<std::uint8_t> WriteXm(const XmModule& module) {
    // Every module-wide limit is checked before any byte is written.
    Require(module.channels >= 1 && module.channels <= 32, "1 to 32 channels");
    Require(!module.orders.empty() && module.orders.size() <= 256, "1 to 256 orders");
    Require(module.patterns.size() <= 256 && module.instruments.size() <= 128, "too many patterns or instruments");
    for (const int order : module.orders) Require(order >= 0 && static_cast<std::size_t>(order) < module.patterns.size(), "an order names a missing pattern");

    Bytes out;
    out.Text("Extended Module: ", 17);
    out.Text(module.title, 20);
    out.U8(0x1A);
    out.Text("zavro-datagen", 20);
    out.U16(0x0104);
    out.U32(kHeaderSize);
    out.U16(static_cast<unsigned>(module.orders.size()));
    out.U16(static_cast<unsigned>(module.restartOrder));
    out.U16(static_cast<unsigned>(module.channels));
    out.U16(static_cast<unsigned>(module.patterns.size()));
    out.U16(static_cast<unsigned>(module.instruments.size()));
    out.U16(kLinearFrequencies);
    out.U16(static_cast<unsigned>(module.speed));
    out.U16(static_cast<unsigned>(module.tempo));
    // The order table is always 256 bytes, with unused entries set to 0.
    for (std::size_t i = 0; i < 256; ++i) out.U8(i < module.orders.size() ? static_cast<unsigned>(module.orders[i]) : 0);
    // Every pattern must come before any instrument.
    for (const XmPattern& pattern : module.patterns) WritePattern(out, pattern, module.channels);
    for (const XmInstrument& instrument : module.instruments) WriteInstrument(out, instrument);
    return out.Take();
}

}  // namespace zavro::data
