#pragma once

// A module in the FastTracker 2 "Extended Module" (XM) layout, as our generator builds it,
// and its file writer.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zavro::data {

inline constexpr int kXmKeyOff = 97;
inline constexpr int kXmNoteCount = 96;

struct XmCell {
    std::uint8_t note = 0;        // 1 = C-0 ... 96 = B-7, 97 = key off, 0 = none
    std::uint8_t instrument = 0;  // 1-based, 0 = none
    std::uint8_t volume = 0;      // volume column: 0x10..0x50 set volume 0..64, 0 = none
    std::uint8_t effect = 0;
    std::uint8_t parameter = 0;

    bool operator==(const XmCell&) const = default;
};

struct XmPattern {
    int rows = 64;
    std::vector<XmCell> cells;  // rows x channels, row by row

    bool operator==(const XmPattern&) const = default;
};

struct XmEnvelopePoint {
    std::uint16_t tick;
    std::uint16_t value;  // 0..64
};

struct XmEnvelope {
    std::vector<XmEnvelopePoint> points;  // at most 12; none: the envelope is off
    int sustainPoint = -1;                // -1: no sustain
};

struct XmSample {
    std::string name;
    std::vector<std::int16_t> data;
    std::size_t loopStart = 0;
    std::size_t loopLength = 0;  // 0: no loop
    int volume = 64;
    int finetune = 0;  // -128..127, 1/128 semitone
    int panning = 128;
    int relativeNote = 0;
};

struct XmInstrument {
    std::string name;
    std::vector<XmSample> samples;                  // at most 16
    std::array<std::uint8_t, kXmNoteCount> keymap{};  // sample index for each note
    XmEnvelope volumeEnvelope;
    int fadeout = 0;
    int vibratoType = 0;  // 0 sine, 1 square, 2 ramp down, 3 ramp up
    int vibratoSweep = 0;
    int vibratoDepth = 0;
    int vibratoRate = 0;
};

struct XmModule {
    std::string title;
    int channels = 8;
    int speed = 6;
    int tempo = 125;
    int restartOrder = 0;
    std::vector<int> orders;
    std::vector<XmPattern> patterns;
    std::vector<XmInstrument> instruments;
};

// The bytes of an XM file; throws std::invalid_argument when the module exceeds what the
// format holds.
std::vector<std::uint8_t> WriteXm(const XmModule& module);

}  // namespace zavro::data
