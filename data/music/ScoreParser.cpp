/*
 * Reads the text of a score into a Score and throws std::runtime_error at the first mistake,
 * naming the line reached. The constructor splits the text into lines once. Parse then walks them
 * with a cursor shared by every method: each unindented line goes to Statement, and the beat and
 * section handlers move the same cursor on through the indented lines below their heading. A later
 * beat, phrase or section of the same name replaces the earlier one, and a second song line
 * replaces the first. Only after the last line does Check test the channel count and that every
 * song entry names a section.
 */
#include <charconv>
#include <sstream>
#include <stdexcept>

#include "data/music/Score.h"

namespace zavro::data {
namespace {

// The words of a line up to a comment: a word that starts with '#' (inside a word, as in
// "G#4", it is a sharp).
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    // A word read by >> is never empty, so word[0] exists; the first word that starts with '#'
    // ends the line, so "pan=0 # left" yields only "pan=0".
    for (std::string word; in >> word && word[0] != '#';) words.push_back(word);
    return words;
}

class Parser {
public:
    explicit Parser(const std::string& text) {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines_.push_back(line);
    }

    Score Parse() {
        while (next_ < lines_.size()) {
            const std::vector<std::string> words = Words(lines_[next_]);
            // Indentation is tested on the raw line before Words drops the spacing; a blank or
            // comment-only line is skipped below whether or not it is indented.
            const bool indented = !lines_[next_].empty() && (lines_[next_][0] == ' ' || lines_[next_][0] == '\t');
            // lineNumber_ counts from one: after lines_[0] is read it is 1, and Fail reports it.
            lineNumber_ = ++next_;
            if (words.empty()) continue;
            // Indented lines are consumed only by Block under a heading, so reaching one here
            // means no beat or section heading came before it.
            if (indented) Fail("an indented line outside a beat or section");
            Statement(words);
        }
        Check();
        return score_;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error("score line " + std::to_string(lineNumber_) + ": " + what);
    }

    int Number(const std::string& word, int low, int high) const {
        int value = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        // from_chars stops at the first non-digit, so the end check rejects "12x", and an empty
        // word fails too; both limits are inclusive.
        if (error != std::errc{} || end != word.data() + word.size() || value < low || value > high) {
            Fail("'" + word + "' is not a number from " + std::to_string(low) + " to " + std::to_string(high));
        }
        return value;
    }

    // The indented lines that follow a beat or section heading.
    std::vector<std::vector<std::string>> Block() {
        std::vector<std::vector<std::string>> block;
        while (next_ < lines_.size()) {
            const std::string& line = lines_[next_];
            const std::vector<std::string> words = Words(line);
            // Only a line with words that starts at the margin ends the block; blank and
            // comment-only lines are passed over and do not end it.
            if (!words.empty() && line[0] != ' ' && line[0] != '\t') break;
            lineNumber_ = ++next_;
            if (!words.empty()) block.push_back(words);
        }
        return block;
    }

    // "name*4" stands for four bars of "name".
    std::vector<std::string> Bars(const std::vector<std::string>& words) {
        std::vector<std::string> bars;
        // Starts at 1 because words[0] is the line's target, such as "chords".
        for (std::size_t i = 1; i < words.size(); ++i) {
            const auto star = words[i].find('*');
            // For "Am*4" the count is 4 and the bar "Am"; without a star, substr(0, npos) keeps
            // the whole word. "Am*" fails, since Number gets an empty word.
            const int count = star == std::string::npos ? 1 : Number(words[i].substr(star + 1), 1, 64);
            bars.insert(bars.end(), static_cast<std::size_t>(count), words[i].substr(0, star));
        }
        return bars;
    }

    void Statement(const std::vector<std::string>& words) {
        const std::string& keyword = words[0];
        // Only the first word after "title" is kept; any further words are ignored.
        if (keyword == "title" && words.size() >= 2) {
            score_.title = words[1];
        } else if (keyword == "tempo" && words.size() == 2) {
            score_.tempo = Number(words[1], 32, 255);
        } else if (keyword == "speed" && words.size() == 2) {
            score_.speed = Number(words[1], 1, 31);
        } else if (keyword == "channel") {
            Channel(words);
        } else if (keyword == "beat" && words.size() == 2) {
            BeatBlock(words[1]);
        } else if (keyword == "phrase" || keyword == "bassline") {
            // A name plus 16 steps makes 18 words; the step symbols themselves are not checked
            // here.
            if (words.size() != 2 + kStepsPerBar) Fail("a " + keyword + " is a name and 16 steps");
            score_.phrases[words[1]] = {{words.begin() + 2, words.end()}, keyword == "bassline"};
        } else if (keyword == "section" && words.size() == 2) {
            SectionBlock(words[1]);
        } else if (keyword == "song" && words.size() >= 2) {
            score_.song.assign(words.begin() + 1, words.end());
        } else {
            Fail("cannot read '" + keyword + "' here");
        }
    }

    void Channel(const std::vector<std::string>& words) {
        if (words.size() < 4) Fail("a channel needs a name, an instrument and a role");
        ChannelPart part;
        part.name = words[1];
        part.instrument = words[2];
        const std::string& role = words[3];
        std::size_t at = 4;
        if (role == "drums") {
            part.role = Role::Drums;
        } else if (role == "bass") {
            part.role = Role::Bass;
        } else if (role == "pad" && words.size() > at) {
            part.role = Role::Pad;
            // Written 1 to 3, stored 0 to 2.
            part.voice = Number(words[at++], 1, 3) - 1;
        } else if (role == "arp") {
            part.role = Role::Arp;
        } else if (role == "melody") {
            part.role = Role::Melody;
        } else if (role == "echo" && words.size() > at + 1) {
            part.role = Role::Echo;
            part.source = words[at++];
            part.delay = Number(words[at++], 1, 32);
        } else if (role == "hit") {
            part.role = Role::Hit;
        } else {
            Fail("unknown role '" + role + "'");
        }
        // The remaining words are key=value settings; a word without '=' gets an empty value, so a
        // bare "volume" fails in Number.
        for (; at < words.size(); ++at) {
            const auto equals = words[at].find('=');
            const std::string key = words[at].substr(0, equals);
            const std::string value = equals == std::string::npos ? "" : words[at].substr(equals + 1);
            if (key == "volume") {
                part.volume = Number(value, 0, 64);
            } else if (key == "pan" && value == "mirror") {
                if (part.role != Role::Echo) Fail("only an echo can mirror its source's place");
                part.mirrorsSource = true;
            } else if (key == "pan") {
                part.pans.clear();
                // "pan=0/255" yields {0, 255}. On the last piece slash is npos, so substr takes
                // the rest. Clearing drops the default 128, and a repeated pan setting replaces
                // the earlier one.
                for (std::size_t from = 0;;) {
                    const auto slash = value.find('/', from);
                    part.pans.push_back(Number(value.substr(from, slash - from), 0, 255));
                    if (slash == std::string::npos) break;
                    from = slash + 1;
                }
            } else if (key == "alt") {
                part.alternate = value;
            } else {
                Fail("unknown channel setting '" + words[at] + "'");
            }
        }
        score_.channels.push_back(part);
    }

    void BeatBlock(const std::string& name) {
        Beat beat;
        for (const auto& words : Block()) {
            // Each beat line is a channel name and one word of exactly 16 symbols; the name is not
            // checked against the channels.
            if (words.size() != 2 || words[1].size() != kStepsPerBar) Fail("a beat line is a channel and 16 steps");
            beat.steps[words[0]] = words[1];
        }
        score_.beats[name] = beat;
    }

    void SectionBlock(const std::string& name) {
        Section section;
        section.name = name;
        for (const auto& words : Block()) {
            const std::vector<std::string> bars = Bars(words);
            if (words[0] == "chords") {
                section.chords = bars;
            } else {
                section.lines[words[0]] = bars;
            }
        }
        // With chords "Am*4", a line "bass x*2" expands to 2 bars against 4 and fails.
        if (section.chords.empty()) Fail("section '" + name + "' has no chords");
        for (const auto& [target, bars] : section.lines) {
            if (bars.size() != section.chords.size()) {
                Fail("section '" + name + "': '" + target + "' has " + std::to_string(bars.size()) + " bars, the chords " +
                     std::to_string(section.chords.size()));
            }
        }
        score_.sections[name] = section;
    }

    void Check() {
        // Both an empty channel list and more than 32 channels are rejected.
        if (score_.channels.empty() || score_.channels.size() > 32) Fail("the score needs 1 to 32 channels");
        if (score_.song.empty()) Fail("the score has no song line");
        for (const std::string& name : score_.song) {
            if (score_.sections.count(name) == 0) Fail("the song names a missing section '" + name + "'");
        }
    }

    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    std::size_t lineNumber_ = 0;
    Score score_;
};

}  // namespace

// Each call parses with a fresh Parser, so no state carries over between scores.
Score ParseScore(const std::string& text) { return Parser(text).Parse(); }

}  // namespace zavro::data
