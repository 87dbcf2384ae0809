/*
 * Turns zavro-record's command line into RecordOptions, refusing anything malformed with
 * std::invalid_argument whose message is meant for the user. ParseRecordOptions walks the
 * arguments in order and hands each option's value to ParseKeyList, ParseRetrace or
 * ParseRetraceAndFile; ParseKeyList splits its list on commas and resolves each key through
 * KeyFromName. Every retrace number, whether in a key, a stop, a shot or a dump, passes through
 * ParseRetrace, so none is negative or past kLatestRetrace. Repeated --keys, --shot and --dump
 * options add to what came before, while a repeated path option replaces the earlier one.
 */
#include "tools/RecordOptions.h"

#include <charconv>
#include <stdexcept>
#include <utility>

#include "host/PcKeys.h"

namespace zavro {

const char* const kRecordUsage =
    "usage: zavro-record [--keys LIST] [--until N] [--shot N:FILE]... [--dump N:FILE]...\n"
    "                    [--hashes FILE] [--trace FILE] [--wav FILE] [--data DIR]\n"
    "       zavro-record --help | --version\n"
    "Runs the show headless, in virtual time: the same options give the same output every run.\n"
    "  --keys LIST    comma-separated keys, each a character or a name (esc, enter, space,\n"
    "                 comma, up, down, left, right, f1..f12), with @N to press it at retrace N\n"
    "  --until N      stop after the frame at retrace N\n"
    "  --shot N:FILE  write the frame at retrace N as a PNG picture\n"
    "  --dump N:FILE  write the raw display state of the frame at retrace N\n"
    "  --hashes FILE  write one line 'N HASH' per retrace\n"
    "  --trace FILE   write the show's events as JSON lines\n"
    "  --wav FILE     write the music as 16-bit PCM, aligned to the retraces of the run\n"
    "  --data DIR     read the data files from DIR (by default: the current directory when it\n"
    "                 holds them, else the folder installed with the program)\n"
    "Retraces count 70 to the second from 0, up to 6048000 (a day). Each output appears under\n"
    "its name once complete, and none may be one of the data files.\n"
    "Exit status: the show's (0 at its end, a fatal report's error code such as 53), 1 for an\n"
    "error or for a --shot or --dump at a retrace the run never reached, 2 for a wrong command\n"
    "line, 3 when the show waits for a key and none is left before the run's end.\n";

// The number is written out in the usage text, so this keeps the text and kLatestRetrace in step:
// changing the limit stops the build until the text is changed too.
static_assert(kLatestRetrace == 6048000, "the usage text names the latest retrace");

namespace {

// from_chars must consume the whole text, so "", "12x", " 5" and "+5" are refused, and a number
// too big for int64 comes back as an error. "-3" does parse but fails the value < 0 test. `what`
// names the option in the message.
std::int64_t ParseRetrace(const std::string& text, const std::string& what) {
    std::int64_t value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < 0) {
        throw std::invalid_argument(what + ": '" + text + "' is not a retrace number");
    }
    // For example "6048001" parses but is refused here with the limit message instead of the "not
    // a retrace number" one.
    if (value > kLatestRetrace) {
        throw std::invalid_argument(what + ": retrace " + text + " is past the limit of " +
                                    std::to_string(kLatestRetrace) + " retraces, a day of show time");
    }
    return value;
}

std::pair<std::int64_t, std::string> ParseRetraceAndFile(const std::string& text, const std::string& option) {
    // The first colon splits, so a file name may itself hold colons: "5:a:b.png" is retrace 5 with
    // file "a:b.png". An empty number before the colon is refused later, by ParseRetrace.
    const auto colon = text.find(':');
    if (colon == std::string::npos || colon + 1 == text.size()) {
        throw std::invalid_argument(option + " takes N:FILE, not '" + text + "'");
    }
    return {ParseRetrace(text.substr(0, colon), option), text.substr(colon + 1)};
}

}  // namespace

// A name of one character is returned as it stands, so "f", "@" and "," are keys and only longer
// names are looked up. A named character becomes a one-character string of its code, an arrow
// becomes ExtendedKey of its scan code, and f1 to f12 become ExtendedKey(FunctionKey(n)).
// ParseKeyList splits on commas, which is why a comma has to be written as "comma" in a list.
std::string KeyFromName(const std::string& name) {
    if (name.size() == 1) return name;
    using namespace pc_keys;
    static const std::pair<const char*, int> kCharacters[] = {{"esc", kEscape},  {"enter", kEnter},
                                                              {"space", ' '},    {"comma", ','},
                                                              {"tab", kTab},     {"backspace", kBackspace}};
    for (const auto& [keyName, code] : kCharacters) {
        if (name == keyName) return std::string(1, static_cast<char>(code));
    }
    static const std::pair<const char*, std::uint8_t> kScanCodes[] = {
        {"up", kUp}, {"down", kDown}, {"left", kLeft}, {"right", kRight}};
    for (const auto& [keyName, scanCode] : kScanCodes) {
        if (name == keyName) return ExtendedKey(scanCode);
    }
    // "f1" to "f12".
    int number = 0;
    const char* const end = name.data() + name.size();
    // Only two or three characters after 'f' with a non-zero second one reach the number: "f01" is
    // refused here, "f13" parses but fails the 1..12 range, and "fx" fails from_chars.
    if (name.size() > 1 && name.size() <= 3 && name[0] == 'f' && name[1] != '0') {
        const auto [stop, error] = std::from_chars(name.data() + 1, end, number);
        if (error == std::errc{} && stop == end && number >= 1 && number <= 12) return ExtendedKey(FunctionKey(number));
    }
    throw std::invalid_argument("unknown key '" + name + "'");
}

// start can equal list.size() after a trailing comma, so the loop runs once more on an empty item
// and refuses it. "", "a,,b" and "a," are therefore all refused rather than giving an empty key.
std::vector<ScriptedKey> ParseKeyList(const std::string& list) {
    std::vector<ScriptedKey> keys;
    std::size_t start = 0;
    while (start <= list.size()) {
        const auto comma = list.find(',', start);
        const std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (item.empty()) throw std::invalid_argument("empty key in '" + list + "'");
        // "@" alone is a key; "@@5" is "@" pressed at retrace 5.
        const auto at = item.size() > 1 ? item.rfind('@') : std::string::npos;
        // Only an '@' after the first character splits an item. "x@12" is x at retrace 12, while
        // "x@" hands "" to ParseRetrace and is refused. "@5" has its only '@' at index 0, so the
        // whole of "@5" goes to KeyFromName, which refuses it as an unknown key.
        if (at == std::string::npos || at == 0) {
            keys.push_back({KeyFromName(item), std::nullopt});
        } else {
            keys.push_back({KeyFromName(item.substr(0, at)), ParseRetrace(item.substr(at + 1), "--keys")});
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return keys;
}

// The value lambda moves i past the option's value, so the loop's ++i lands on the next option,
// and an option at the very end with no value is refused. Values are taken as they stand, so in
// "--data --until" the folder is "--until".
RecordOptions ParseRecordOptions(const std::vector<std::string>& arguments) {
    RecordOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size()) throw std::invalid_argument(option + " needs a value");
            return arguments[++i];
        };
        if (option == "--keys") {
            auto keys = ParseKeyList(value());
            options.keys.insert(options.keys.end(), keys.begin(), keys.end());
        } else if (option == "--until") {
            options.until = ParseRetrace(value(), option);
        } else if (option == "--shot") {
            // A multimap keeps every file named for a retrace, so "--shot 5:a.png --shot 5:b.png"
            // writes both.
            options.shots.insert(ParseRetraceAndFile(value(), option));
        } else if (option == "--dump") {
            options.dumps.insert(ParseRetraceAndFile(value(), option));
        } else if (option == "--hashes") {
            // An empty value leaves the path empty, which the recorder treats as no output asked
            // for.
            options.hashesPath = value();
        } else if (option == "--trace") {
            options.tracePath = value();
        } else if (option == "--wav") {
            options.wavPath = value();
        } else if (option == "--data") {
            options.dataFolder = value();
        } else {
            throw std::invalid_argument("unknown option '" + option + "'");
        }
    }
    return options;
}

}  // namespace zavro
