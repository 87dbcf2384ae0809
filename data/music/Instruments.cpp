#include "data/music/Instruments.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "data/music/Synth.h"

namespace zavro::data {
namespace {

constexpr double kMiddleC = 261.6255653;
// The rate at which XM plays a sample at C-4 when it is not transposed.
constexpr double kXmBaseRate = 8363;
constexpr double kPeak = 0.9;
// Harmonics are kept below this, at the top note a sample serves.
constexpr double kHarmonicCeilingHz = 18000;

// Transposes a sample that holds `samplesPerCycle` samples per cycle of its pitch so that
// C-4 plays it as middle C.
void Tune(XmSample& sample, double samplesPerCycle) {
    const double semitones = 12 * std::log2(kMiddleC * samplesPerCycle / kXmBaseRate);
    sample.relativeNote = static_cast<int>(std::lround(semitones));
    sample.finetune = static_cast<int>(std::lround((semitones - sample.relativeNote) * 128));
}

double NoteHz(int octave, int semitone) { return kMiddleC * std::pow(2.0, octave - 4 + semitone / 12.0); }

XmInstrument OneShot(const std::string& name, const std::vector<float>& sound, double fundamentalHz) {
    XmInstrument instrument;
    instrument.name = name;
    XmSample sample;
    sample.name = name;
    sample.data = Normalised(sound, kPeak);
    Tune(sample, kOneShotRate / fundamentalHz);
    instrument.samples.push_back(sample);
    return instrument;
}

// One looped sample per octave from `lowest` to `highest`, each with as many harmonics as
// the top note of its octave allows; notes outside the range use the nearest sample.
XmInstrument Pitched(const std::string& name, int lowest, int highest, const std::function<OscillatorLoop(int harmonics)>& make) {
    XmInstrument instrument;
    instrument.name = name;
    for (int octave = lowest; octave <= highest; ++octave) {
        const int harmonics = static_cast<int>(kHarmonicCeilingHz / NoteHz(octave, 11));
        const OscillatorLoop oscillator = make(harmonics);
        XmSample sample;
        sample.name = name + " octave " + std::to_string(octave);
        sample.data = Normalised(SynthesiseLoop(oscillator), kPeak);
        sample.loopLength = sample.data.size();
        Tune(sample, oscillator.period);
        instrument.samples.push_back(sample);
    }
    for (int note = 0; note < kXmNoteCount; ++note) {
        const int octave = std::clamp(note / 12, lowest, highest);
        instrument.keymap[static_cast<std::size_t>(note)] = static_cast<std::uint8_t>(octave - lowest);
    }
    return instrument;
}

// Envelope ticks: at the score's tempo and speed, 50 a second.
XmEnvelope Envelope(std::vector<XmEnvelopePoint> points, int sustainPoint) { return {std::move(points), sustainPoint}; }

XmInstrument Bass() {
    XmInstrument bass = Pitched("bass", 1, 3, [](int harmonics) {
        return OscillatorLoop{Waveform::Saw, 512, std::min(harmonics, 200), 14, {1}};
    });
    bass.volumeEnvelope = Envelope({{0, 64}, {4, 54}, {30, 40}, {120, 30}}, 3);
    bass.fadeout = 3000;
    return bass;
}

XmInstrument Pad() {
    // Three saws a few cents apart, beating slowly against each other.
    XmInstrument pad = Pitched("pad", 3, 4, [](int harmonics) {
        return OscillatorLoop{Waveform::Saw, 128, std::min(harmonics, 40), 9, {100, 101, 99}};
    });
    // A voice struck on a bar line cuts off the note it held: it starts near full level and
    // swells only a little, so the chord changes without the level falling away.
    pad.volumeEnvelope = Envelope({{0, 40}, {16, 64}, {70, 52}}, 2);
    pad.fadeout = 900;
    pad.vibratoType = 0;
    pad.vibratoSweep = 0;
    pad.vibratoDepth = 2;
    pad.vibratoRate = 6;
    return pad;
}

XmInstrument Arp() {
    XmInstrument arp = Pitched("arp", 4, 6, [](int harmonics) {
        return OscillatorLoop{Waveform::Pulse, 256, std::min(harmonics, 120), 0, {1}};
    });
    arp.volumeEnvelope = Envelope({{0, 64}, {6, 40}, {20, 18}, {50, 6}, {80, 0}}, -1);
    return arp;
}

XmInstrument Lead() {
    // Two saws a dozen cents apart; the vibrato comes in after the note has settled.
    XmInstrument lead = Pitched("lead", 3, 6, [](int harmonics) {
        return OscillatorLoop{Waveform::Saw, 128, std::min(harmonics, 60), 24, {150, 151}};
    });
    lead.volumeEnvelope = Envelope({{0, 0}, {1, 64}, {12, 50}, {40, 44}}, 3);
    lead.fadeout = 2200;
    lead.vibratoType = 0;
    lead.vibratoSweep = 40;
    lead.vibratoDepth = 5;
    lead.vibratoRate = 10;
    return lead;
}

}  // namespace

std::vector<NamedInstrument> MakeInstruments() {
    const double bellHz = NoteHz(5, 0);
    return {
        {"kick", OneShot("kick", Kick(), kMiddleC)},
        {"snare", OneShot("snare", Snare(), kMiddleC)},
        {"hat", OneShot("closed hat", HiHat(0.028, 0.15), kMiddleC)},
        {"openhat", OneShot("open hat", HiHat(0.2, 0.6), kMiddleC)},
        {"crash", OneShot("crash", Crash(), kMiddleC)},
        {"bass", Bass()},
        {"pad", Pad()},
        {"arp", Arp()},
        {"lead", Lead()},
        {"bell", OneShot("bell", Bell(bellHz), bellHz)},
    };
}

}  // namespace zavro::data
