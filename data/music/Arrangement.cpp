/*
 * Turns a score of chord bars, per-bar channel tokens, named beats and phrases into an XM tracker
 * module. Arrange creates an Arranger, whose constructor expands the song into bars, parses each
 * bar's chord, and leads a pad voicing from each bar to the next. Build then fills one row grid
 * per channel. Channels that play their own part are written first, by role; echo channels come
 * after, because they copy rows from a source track that must already be written. Cut writes
 * stereo placement into empty effect columns, then slices the tracks into four-bar patterns and
 * reuses any pattern that repeats. A bad name, token or out-of-range note throws a runtime_error
 * whose message starts with "score: ".
 */
#include "data/music/Arrangement.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zavro::data {
namespace {

// Cut slices the song every four bars, so the last pattern may be shorter.
constexpr int kBarsPerPattern = 4;
constexpr int kRowsPerPattern = kBarsPerPattern * kStepsPerBar;
// In the XM volume column, 0x10 plus a level from 0 to 64 sets the volume, so Volume yields 0x10
// to 0x50.
constexpr std::uint8_t kSetVolume = 0x10;
// XM effect 0 with parameter xy alternates the note with the notes x and y semitones up; with both
// at zero the effect column counts as empty, which Pan relies on.
constexpr std::uint8_t kArpeggioEffect = 0x0;
// XM effect 8 sets the channel's panning, from 0 at the left to 255 at the right.
constexpr std::uint8_t kPanEffect = 0x8;
constexpr int kMiddleCMidi = 60;

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error("score: " + what); }

// Takes only capital letters; callers add sharps and flats, and any other character fails.
int PitchClass(char letter) {
    switch (letter) {
        case 'C': return 0;
        case 'D': return 2;
        case 'E': return 4;
        case 'F': return 5;
        case 'G': return 7;
        case 'A': return 9;
        case 'B': return 11;
        default: Fail(std::string("'") + letter + "' is not a note name");
    }
}

// "C#5" or "Bb3": a letter, an optional sharp or flat, an octave; C4 is middle C.
int MidiNote(const std::string& name) {
    if (name.size() < 2) Fail("'" + name + "' is not a note");
    int pitch = PitchClass(name[0]);
    std::size_t at = 1;
    if (name[at] == '#' || name[at] == 'b') pitch += name[at++] == '#' ? 1 : -1;
    // The octave must be one digit from 0 to 7 and must be the last character; "C#" fails here
    // because the size test runs before the missing digit is read.
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '7') Fail("'" + name + "' is not a note");
    // Worked: "C#5" is 60 + 12 + 1 = 73; "Bb3" is 60 - 12 + (11 - 1) = 58.
    return kMiddleCMidi + 12 * (name[at] - '4') + pitch;
}

struct Chord {
    int root = 0;                // pitch class
    std::vector<int> intervals;  // semitones over the root, the root's 0 first
};

// A symbol is a root letter, an optional # or b, then a quality from the table, so "F#m7" is root
// 6 with {0, 3, 7, 10}; an empty symbol fails through PitchClass.
Chord ParseChord(const std::string& symbol) {
    Chord chord;
    chord.root = PitchClass(symbol.empty() ? '?' : symbol[0]);
    std::size_t at = 1;
    if (at < symbol.size() && (symbol[at] == '#' || symbol[at] == 'b')) chord.root += symbol[at++] == '#' ? 1 : -1;
    // Wraps flats below C, so "Cb" gives -1, stored as 11.
    chord.root = (chord.root + 12) % 12;
    const std::string quality = symbol.substr(at);
    static const std::pair<const char*, std::vector<int>> kQualities[] = {
        {"", {0, 4, 7}},         {"m", {0, 3, 7}},       {"7", {0, 4, 7, 10}},   {"m7", {0, 3, 7, 10}},
        {"maj7", {0, 4, 7, 11}}, {"sus4", {0, 5, 7}},     {"sus2", {0, 2, 7}},     {"add9", {0, 4, 7, 14}},
        {"dim", {0, 3, 6}}};
    // The quality must match exactly, so an unlisted one such as "min" fails.
    for (const auto& [name, intervals] : kQualities) {
        if (quality == name) {
            chord.intervals = intervals;
            return chord;
        }
    }
    Fail("unknown chord '" + symbol + "'");
}

// The chord's note nearest above `floor` in pitch class `interval` over the root.
int Place(const Chord& chord, int interval, int floor) {
    // The result lies from floor to floor + 11, floor included. Worked: A (9) over floor 53, whose
    // class is 5, gives 53 + (9 - 5 + 12) % 12 = 57, which is A3.
    const int pitch = (chord.root + interval) % 12;
    return floor + (pitch - floor % 12 + 12) % 12;
}

// The tones the three pads hold: a four-note chord leaves out its fifth.
std::vector<int> PadTones(const Chord& chord) {
    // Every four-note quality in the table contains 7, so it drops its fifth: m7 becomes {0, 3,
    // 10} and add9 becomes {0, 4, 14}. Three-note chords stay whole.
    std::vector<int> tones = chord.intervals;
    if (tones.size() > 3) {
        const auto fifth = std::find(tones.begin(), tones.end(), 7);
        tones.erase(fifth != tones.end() ? fifth : tones.end() - 1);
    }
    return tones;
}

// The chord in close position between F3 and E4, lowest first.
std::vector<int> PadVoicing(const Chord& chord) {
    std::vector<int> notes;
    // Placing from 53 keeps each note between F3 and E4; C major gives 60, 64 and 55, sorted to
    // 55, 60, 64.
    for (const int interval : PadTones(chord)) notes.push_back(Place(chord, interval, 53));
    std::sort(notes.begin(), notes.end());
    return notes;
}

// The pads' range when they move from chord to chord.
constexpr int kPadLowest = 52;   // E3
constexpr int kPadHighest = 67;  // G4

// The voicing of `chord` that lies nearest to `from`: each voice moves as few semitones as
// it can, the voices keep their order and together sound every tone of the chord. A tone
// that two chords share thus stays in its voice and rings on over the bar line instead of
// being struck again, and the other voices step to the nearest tone.
std::vector<int> LeadVoices(const Chord& chord, const std::vector<int>& from) {
    std::vector<int> pitches;
    for (const int interval : PadTones(chord)) pitches.push_back((chord.root + interval) % 12);
    // The close voicing is used when there is no voicing to lead from, as at the first bar, or
    // when the voice count differs.
    if (from.size() != pitches.size()) return PadVoicing(chord);
    std::vector<int> best;
    int bestCost = 0;
    std::vector<int> voices;
    // Searches depth-first over strictly rising notes from E3 to G4, so voices stay in order and
    // never double a note. Each full choice that sounds every class is costed by the total
    // distance the voices move. Only a strictly lower cost replaces the best, so among ties the
    // lexicographically lowest voicing wins. Worked: leading from 55, 60, 64 (C) to Am gives 57,
    // 60, 64 at cost 2; G steps to A while C and E ring on.
    const auto search = [&](const auto& self, int lowest) -> void {
        if (voices.size() == from.size()) {
            const auto sounds = [&](int pitch) {
                return std::any_of(voices.begin(), voices.end(), [pitch](int note) { return note % 12 == pitch; });
            };
            if (!std::all_of(pitches.begin(), pitches.end(), sounds)) return;
            int cost = 0;
            for (std::size_t v = 0; v < voices.size(); ++v) cost += std::abs(voices[v] - from[v]);
            if (best.empty() || cost < bestCost) {
                best = voices;
                bestCost = cost;
            }
            return;
        }
        for (int note = lowest; note <= kPadHighest; ++note) {
            if (std::find(pitches.begin(), pitches.end(), note % 12) == pitches.end()) continue;
            voices.push_back(note);
            self(self, note + 1);
            voices.pop_back();
        }
    };
    search(search, kPadLowest);
    return best;
}

// Holds the whole song as one flat row grid per channel while it is built; Arrange uses each
// instance once, through Build.
class Arranger {
public:
    Arranger(const Score& score, const std::vector<NamedInstrument>& instruments, double level)
        : score_(score), instruments_(instruments), level_(level) {
        // Sections are expanded in song order, so a section named twice is played twice; a name
        // missing from the sections throws std::out_of_range from at.
        for (const std::string& name : score.song) {
            const Section& section = score.sections.at(name);
            for (std::size_t bar = 0; bar < section.chords.size(); ++bar) bars_.push_back({&section, bar, ParseChord(section.chords[bar])});
        }
        rows_ = static_cast<int>(bars_.size()) * kStepsPerBar;
        for (const Bar& bar : bars_) {
            // Each bar leads from the bar before, even across section boundaries, so a bar's
            // voicing depends on the whole song up to it.
            const std::vector<int> from = padVoicings_.empty() ? std::vector<int>{} : padVoicings_.back();
            padVoicings_.push_back(LeadVoices(bar.chord, from));
        }
        tracks_.assign(score.channels.size(), std::vector<XmCell>(static_cast<std::size_t>(rows_)));
    }

    XmModule Build() {
        // Echo channels must run after this loop, since they read their source's finished track.
        for (std::size_t channel = 0; channel < score_.channels.size(); ++channel) {
            if (score_.channels[channel].role != Role::Echo) LayOut(channel);
        }
        for (std::size_t channel = 0; channel < score_.channels.size(); ++channel) {
            if (score_.channels[channel].role == Role::Echo) Echo(channel);
        }
        return Cut();
    }

private:
    struct Bar {
        const Section* section;
        std::size_t index;
        Chord chord;
    };

    // Numbers instruments from 1 in list order, the same order Cut copies them, because instrument
    // 0 in an XM cell means none.
    int Instrument(const std::string& name) const {
        for (std::size_t i = 0; i < instruments_.size(); ++i) {
            if (instruments_[i].name == name) return static_cast<int>(i) + 1;
        }
        Fail("no instrument '" + name + "'");
    }

    std::uint8_t Volume(int volume) const {
        // Worked: volume 48 at level 0.5 gives 24, so the cell holds 0x28; any product above 64 is
        // held at 64.
        return static_cast<std::uint8_t>(kSetVolume + std::clamp(static_cast<int>(std::lround(volume * level_)), 0, 64));
    }

    XmCell& Cell(std::size_t channel, std::size_t bar, int step) {
        // Rows run bar after bar, with kStepsPerBar rows to a bar, the same in every channel.
        return tracks_[channel][bar * kStepsPerBar + static_cast<std::size_t>(step)];
    }

    void Note(std::size_t channel, std::size_t bar, int step, int midi, const std::string& instrument, int volume) {
        // XM note 1 is C-0, which is MIDI 12, so middle C (60) becomes 49; only MIDI 12 to 107
        // fits the module's 96 notes.
        const int note = midi - 11;
        if (note < 1 || note > 96) Fail("a note out of the module's range in channel '" + score_.channels[channel].name + "'");
        XmCell& cell = Cell(channel, bar, step);
        cell.note = static_cast<std::uint8_t>(note);
        cell.instrument = static_cast<std::uint8_t>(Instrument(instrument));
        cell.volume = Volume(volume);
    }

    // Sets only the note, and Pan places only cells with an instrument, so a bare key-off gets no
    // panning.
    void Release(std::size_t channel, std::size_t bar, int step) { Cell(channel, bar, step).note = kXmKeyOff; }

    // The bar's token for a channel: its own line, or the line for every channel of its role.
    std::string Token(const ChannelPart& part, const Bar& bar) const {
        // The channel's own line comes first, and a pad falls back to the shared "pads" line; if
        // neither exists the bar is silent. The line is indexed by the bar within its section, so
        // it needs one entry per chord of that section.
        for (const std::string& key : {part.name, std::string(part.role == Role::Pad ? "pads" : "")}) {
            const auto line = bar.section->lines.find(key);
            if (line != bar.section->lines.end()) return line->second[bar.index];
        }
        return "-";
    }

    const Phrase& PhraseNamed(const std::string& name, bool overRoot) const {
        const auto phrase = score_.phrases.find(name);
        // A bass channel may name only phrases marked overRoot, and a melody only the others; a
        // mismatch fails as a missing phrase.
        if (phrase == score_.phrases.end() || phrase->second.overRoot != overRoot) {
            Fail(std::string("no ") + (overRoot ? "bassline" : "phrase") + " '" + name + "'");
        }
        return phrase->second;
    }

    void LayOut(std::size_t channel) {
        const ChannelPart& part = score_.channels[channel];
        // Carries the last bar's token so that a rest after a played bar can release its note.
        std::string previous = "-";
        for (std::size_t b = 0; b < bars_.size(); ++b) {
            const Bar& bar = bars_[b];
            // All drum channels read one shared "drums" line; each then takes its own row from the
            // named beat.
            const std::string token = part.role == Role::Drums ? DrumsToken(bar) : Token(part, bar);
            switch (part.role) {
                case Role::Drums: Drums(channel, b, token); break;
                case Role::Bass: Line(channel, b, token, previous, true); break;
                case Role::Pad: Pad(channel, b, token, previous); break;
                case Role::Arp: Arp(channel, b, token); break;
                case Role::Melody: Line(channel, b, token, previous, false); break;
                case Role::Hit: Hit(channel, b, token); break;
                case Role::Echo: break;
            }
            previous = token;
        }
    }

    static std::string DrumsToken(const Bar& bar) {
        const auto line = bar.section->lines.find("drums");
        return line == bar.section->lines.end() ? "-" : line->second[bar.index];
    }

    void Drums(std::size_t channel, std::size_t bar, const std::string& beatName) {
        if (beatName == "-") return;
        const auto beat = score_.beats.find(beatName);
        if (beat == score_.beats.end()) Fail("no beat '" + beatName + "'");
        const ChannelPart& part = score_.channels[channel];
        const auto steps = beat->second.steps.find(part.name);
        // A beat with no row for this channel leaves the channel silent for that bar.
        if (steps == beat->second.steps.end()) return;
        // Reads one character per step, so each row needs at least kStepsPerBar characters. Worked
        // for volume 40: x plays at 40, X at 50 (capped at 64), g at 18, and o plays the alternate
        // instrument at 40, all at middle C.
        for (int step = 0; step < kStepsPerBar; ++step) {
            const char symbol = steps->second[static_cast<std::size_t>(step)];
            switch (symbol) {
                case '.': break;
                case 'x': Note(channel, bar, step, kMiddleCMidi, part.instrument, part.volume); break;
                case 'X': Note(channel, bar, step, kMiddleCMidi, part.instrument, std::min(64, part.volume * 5 / 4)); break;
                case 'g': Note(channel, bar, step, kMiddleCMidi, part.instrument, part.volume * 9 / 20); break;
                case 'o': Note(channel, bar, step, kMiddleCMidi, part.alternate, part.volume); break;
                default: Fail(std::string("unknown drum step '") + symbol + "' in beat '" + beatName + "'");
            }
        }
    }

    // A phrase or bass line, one token a step.
    void Steps(std::size_t channel, std::size_t bar, const Phrase& phrase, const std::string& name) {
        const ChannelPart& part = score_.channels[channel];
        // Bass lines stand on the chord's root between A1 and G#2.
        const int root = Place(bars_[bar].chord, 0, 33);
        for (int step = 0; step < kStepsPerBar; ++step) {
            const std::string& token = phrase.steps[static_cast<std::size_t>(step)];
            // A '.' leaves the cell empty so the earlier note sounds on; '^' writes a key-off.
            if (token == ".") continue;
            if (token == "^") {
                Release(channel, bar, step);
            } else if (phrase.overRoot) {
                try {
                    Note(channel, bar, step, root + std::stoi(token), part.instrument, part.volume);
                } catch (const std::invalid_argument&) {
                    Fail("bassline '" + name + "': '" + token + "' is not a number of semitones");
                }
            } else {
                Note(channel, bar, step, MidiNote(token), part.instrument, part.volume);
            }
        }
    }

    // A bar of a phrase or bass line; a bar without one silences what still sounds.
    void Line(std::size_t channel, std::size_t bar, const std::string& token, const std::string& previous, bool overRoot) {
        // Only the first rest after a played bar writes a key-off; later rests leave their cells
        // empty.
        if (token == "-") {
            if (previous != "-") Release(channel, bar, 0);
            return;
        }
        Steps(channel, bar, PhraseNamed(token, overRoot), token);
    }

    void Pad(std::size_t channel, std::size_t bar, const std::string& token, const std::string& previous) {
        const ChannelPart& part = score_.channels[channel];
        if (token == "-") {
            if (previous != "-") Release(channel, bar, 0);
            return;
        }
        if (token != "hold") Fail("a pad bar is 'hold' or '-', not '" + token + "'");
        // A voice index past the top of the voicing takes its highest note.
        const auto note = [&](std::size_t b) {
            const std::vector<int>& voicing = padVoicings_[b];
            return voicing[std::min<std::size_t>(static_cast<std::size_t>(part.voice), voicing.size() - 1)];
        };
        // A voice whose note the new chord keeps rings on.
        if (bar > 0 && previous == "hold" && note(bar - 1) == note(bar)) return;
        // Otherwise the new note is struck on the bar's first step and takes over the channel,
        // with no key-off before it.
        Note(channel, bar, 0, note(bar), part.instrument, part.volume);
    }

    void Arp(std::size_t channel, std::size_t bar, const std::string& token) {
        if (token == "-") return;
        const ChannelPart& part = score_.channels[channel];
        const Chord& chord = bars_[bar].chord;
        // Between A4 and G#5.
        const int root = Place(chord, 0, 69);
        if (token == "chip") {
            // The chord as one fast trill: root, then the two tones the effect adds.
            const int lower = chord.intervals[1] % 12;
            // Worked: C major gives 4 and 7, so the parameter is 0x47; Am7 gives 3 and 10, so
            // 0x3A. The root is struck on every second step, but each step carries the effect so
            // the trill keeps running.
            const int upper = chord.intervals.size() > 3 ? chord.intervals[3] % 12 : chord.intervals[2];
            for (int step = 0; step < kStepsPerBar; ++step) {
                if (step % 2 == 0) Note(channel, bar, step, root, part.instrument, part.volume);
                XmCell& cell = Cell(channel, bar, step);
                cell.effect = kArpeggioEffect;
                cell.parameter = static_cast<std::uint8_t>(lower << 4 | upper);
            }
        } else if (token == "up") {
            // Sixteenths up the chord and its octave, again and again.
            std::vector<int> tones;
            // Tones follow the table's order, each folded into one octave over the root, so add9
            // plays its ninth after the fifth; C major from C5 cycles 72, 76, 79, 84.
            for (const int interval : chord.intervals) tones.push_back(root + interval % 12);
            tones.push_back(root + 12);
            for (int step = 0; step < kStepsPerBar; ++step) {
                Note(channel, bar, step, tones[static_cast<std::size_t>(step) % tones.size()], part.instrument, part.volume);
            }
        } else {
            Fail("an arp bar is 'chip', 'up' or '-', not '" + token + "'");
        }
    }

    void Hit(std::size_t channel, std::size_t bar, const std::string& token) {
        if (token == "-") return;
        if (token != "x") Fail("a hit bar is 'x' or '-', not '" + token + "'");
        const ChannelPart& part = score_.channels[channel];
        Note(channel, bar, 0, kMiddleCMidi, part.instrument, part.volume);
    }

    std::size_t SourceOf(const ChannelPart& echo) const {
        // Matches the source by channel name, not by role, and takes the first match.
        const auto source = std::find_if(score_.channels.begin(), score_.channels.end(),
                                         [&](const ChannelPart& other) { return other.name == echo.source; });
        if (source == score_.channels.end()) Fail("channel '" + echo.name + "' echoes a missing channel");
        return static_cast<std::size_t>(source - score_.channels.begin());
    }

    void Echo(std::size_t channel) {
        const ChannelPart& part = score_.channels[channel];
        const auto& original = tracks_[SourceOf(part)];
        auto& echo = tracks_[channel];
        // Notes that would land past the song's end are dropped. Each copied note takes the echo's
        // own instrument and volume, a copied key-off stays bare, and source effects such as the
        // arpeggio are not copied.
        for (std::size_t row = 0; row + static_cast<std::size_t>(part.delay) < echo.size(); ++row) {
            const XmCell& cell = original[row];
            if (cell.note == 0) continue;
            XmCell& delayed = echo[row + static_cast<std::size_t>(part.delay)];
            delayed.note = cell.note;
            if (cell.note != kXmKeyOff) {
                delayed.instrument = static_cast<std::uint8_t>(Instrument(part.instrument));
                delayed.volume = Volume(part.volume);
            }
        }
    }

    // The channel's place in the stereo field for a bar: its places take turns bar by bar.
    int PanOf(const ChannelPart& part, std::size_t row) const {
        // Worked: with pans {64, 192}, bar 0 gets 64, bar 1 gets 192 and bar 2 gets 64 again.
        return part.pans[row / kStepsPerBar % part.pans.size()];
    }

    // Every channel's notes carry their place in the stereo field, unless the effect column
    // is taken; then the place the channel was last given holds. An echo that mirrors its
    // source sounds each note on the far side of the note it repeats, so the two answer
    // each other across the field.
    void Pan() {
        const auto place = [](XmCell& cell, int pan) {
            // Arpeggio cells and key-offs are skipped, so they keep the channel's last panning.
            if (cell.instrument != 0 && cell.effect == 0 && cell.parameter == 0) {
                cell.effect = kPanEffect;
                cell.parameter = static_cast<std::uint8_t>(pan);
            }
        };
        // Channels that do not mirror go first, so a mirror reads its source's panning as actually
        // written.
        for (std::size_t channel = 0; channel < tracks_.size(); ++channel) {
            const ChannelPart& part = score_.channels[channel];
            if (part.mirrorsSource) continue;
            for (std::size_t row = 0; row < tracks_[channel].size(); ++row) {
                place(tracks_[channel][row], PanOf(part, row));
            }
        }
        for (std::size_t channel = 0; channel < tracks_.size(); ++channel) {
            const ChannelPart& part = score_.channels[channel];
            if (!part.mirrorsSource) continue;
            const std::size_t source = SourceOf(part);
            // Rows before the delay repeat nothing and get no placement. Worked: a source note
            // panned 64 gives its echo 191; where the source cell has no panning effect, the
            // source's scheduled place for that row is mirrored instead.
            for (std::size_t row = static_cast<std::size_t>(part.delay); row < tracks_[channel].size(); ++row) {
                const std::size_t sourceRow = row - static_cast<std::size_t>(part.delay);
                const XmCell& original = tracks_[source][sourceRow];
                const int sourcePan =
                    original.effect == kPanEffect ? original.parameter : PanOf(score_.channels[source], sourceRow);
                place(tracks_[channel][row], 255 - sourcePan);
            }
        }
    }

    XmModule Cut() {
        // Panning must be written before slicing, because patterns are compared cell by cell,
        // effects included.
        Pan();
        XmModule module;
        module.title = score_.title;
        module.channels = static_cast<int>(tracks_.size());
        module.speed = score_.speed;
        module.tempo = score_.tempo;
        for (const NamedInstrument& named : instruments_) module.instruments.push_back(named.instrument);
        // Cells are stored row by row, each row listing every channel in order. Worked: 10 bars
        // make patterns of 4, 4 and 2 bars' rows.
        for (int first = 0; first < rows_; first += kRowsPerPattern) {
            XmPattern pattern;
            pattern.rows = std::min(kRowsPerPattern, rows_ - first);
            for (int row = first; row < first + pattern.rows; ++row) {
                for (const auto& track : tracks_) pattern.cells.push_back(track[static_cast<std::size_t>(row)]);
            }
            // A pattern equal to an earlier one is not stored again, and the order list points at
            // the first copy.
            const auto same = std::find(module.patterns.begin(), module.patterns.end(), pattern);
            module.orders.push_back(static_cast<int>(same - module.patterns.begin()));
            if (same == module.patterns.end()) module.patterns.push_back(std::move(pattern));
        }
        return module;
    }

    // Holds references, so the arranger must not outlive the score and instruments it was given;
    // bars_ also points into the score's sections.
    const Score& score_;
    const std::vector<NamedInstrument>& instruments_;
    double level_;
    std::vector<Bar> bars_;
    std::vector<std::vector<int>> padVoicings_;  // one a bar, lowest voice first
    int rows_ = 0;
    std::vector<std::vector<XmCell>> tracks_;
};

}  // namespace

// The Arranger is a temporary here, so it never outlives the references it holds.
XmModule Arrange(const Score& score, const std::vector<NamedInstrument>& instruments, double level) {
    return Arranger(score, instruments, level).Build();
}

}  // namespace zavro::data
