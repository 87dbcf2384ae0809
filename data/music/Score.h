#pragma once

// The soundtrack as it is written in data/music/score.txt: channels with their roles, drum
// beats, phrases, sections of bars over a chord each, and the song's order of sections.
// The file itself explains its notation.

#include <map>
#include <string>
#include <vector>

namespace zavro::data {

inline constexpr int kStepsPerBar = 16;

enum class Role { Drums, Bass, Pad, Arp, Melody, Echo, Hit };

struct ChannelPart {
    std::string name;
    std::string instrument;
    std::string alternate;  // the drums' second instrument, played by 'o'
    Role role = Role::Melody;
    int voice = 0;               // pads: which chord tone, from the lowest (0)
    std::string source;          // echoes: the channel echoed
    int delay = 0;               // echoes: steps behind the source
    int volume = 64;             // 0..64
    std::vector<int> pans{128};  // 0 left .. 255 right; several take turns, one bar each
    bool mirrorsSource = false;  // echoes: each note on the far side of the note it repeats
};

struct Beat {
    std::map<std::string, std::string> steps;  // channel -> 16 step symbols
};

// 16 steps of note names ("A4", "C#5"), or of semitones over the chord's root for bass
// lines; "." continues, "^" releases.
struct Phrase {
    std::vector<std::string> steps;
    bool overRoot = false;
};

struct Section {
    std::string name;
    std::vector<std::string> chords;                        // one per bar
    std::map<std::string, std::vector<std::string>> lines;  // target -> one token per bar
};

struct Score {
    std::string title;
    int tempo = 125;
    int speed = 6;
    std::vector<ChannelPart> channels;
    std::map<std::string, Beat> beats;
    std::map<std::string, Phrase> phrases;
    std::map<std::string, Section> sections;
    std::vector<std::string> song;
};

// Throws std::runtime_error naming the line of a mistake.
Score ParseScore(const std::string& text);

}  // namespace zavro::data
