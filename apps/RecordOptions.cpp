/*
 * Declares the recorder's command line on CLI11 and turns its text into RecordOptions. Each
 * option's own parser throws std::invalid_argument with a message naming the option. The app
 * callback, run after every option is read, checks the rules between options and the video's size
 * and path. ParseRecordOptions parses the same options without the version flag and turns CLI11's
 * errors into std::invalid_argument.
 */
#include "apps/RecordOptions.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <stdexcept>
#include <utility>

#include "apps/CommandLine.h"
#include "apps/ExitStatuses.h"
#include "apps/PixelSizeText.h"
#include "apps/RecordOutputs.h"
#include "host/director/ShowMoment.h"
#include "host/export/VideoWriter.h"
#include "host/present/PcKeys.h"
#include "video/Display.h"

namespace zavro {

// These asserts stop the build when one of these constants changes, since the help text spells its
// value out.
static_assert(kLatestRetrace == 6048000, "the help text names the latest retrace");
static_assert(kMostTimelineScale == 64, "the help text names the largest timeline scale");
static_assert(kMostCompatibleMacroblocks == 14043 && kScreenWidth == 320 && kScreenHeight == 200,
              "the help text names the compatible video's limits");

namespace {

// WHEN of --from and --until: a retrace, a time or a scene's name.
void ParseMoment(const std::string& text, const std::string& option, std::optional<std::int64_t>& retrace,
                 std::optional<std::string>& scene) {
    // Both fields are assigned, so a repeated --from or --until leaves nothing of an earlier
    // value.
    ShowMoment moment = ParseShowMoment(text, option);
    retrace = moment.retrace;
    scene = std::move(moment.scene);
}

std::pair<std::int64_t, std::string> ParseRetraceAndFile(const std::string& text, const std::string& option) {
    const auto colon = text.find(':');
    // The split is at the first colon, so a file name may hold colons: "5:a:b" is retrace 5 and
    // the file "a:b". A missing colon or an empty file is refused here; an empty N is left to
    // ParseRetraceNumber.
    if (colon == std::string::npos || colon + 1 == text.size()) {
        throw std::invalid_argument(option + " takes N:FILE, not '" + text + "'");
    }
    return {ParseRetraceNumber(text.substr(0, colon), option), text.substr(colon + 1)};
}

// What a compatible video promises: any player decodes it, which for H.264 means what level
// 5.1 decoders take at 70 frames a second, and it keeps every pixel of the screen.
void RefuseIncompatibleSize(int width, int height) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    // Odd sides are refused first, so the later messages only ever name even sizes.
    if (width % 2 != 0 || height % 2 != 0) {
        throw std::invalid_argument("--compatible needs an even --size, as 4:2:0 colours cover 2 x 2 pixels");
    }
    // Either side below the screen's is refused, even when the other is larger.
    if (width < kScreenWidth || height < kScreenHeight) {
        throw std::invalid_argument("--compatible needs a --size of at least " + std::to_string(kScreenWidth) + "x" +
                                    std::to_string(kScreenHeight) + ", the screen's own, not " + size +
                                    ", which would lose pixels");
    }
    // Each side is rounded up to whole 16-pixel blocks. 1600x1200 is 100 x 75 = 7500 blocks and
    // passes; 2560x1600 is 160 x 100 = 16000, over the limit; 322x200 counts 21 x 13 = 273.
    const int macroblocks = (width + 15) / 16 * ((height + 15) / 16);
    if (macroblocks > kMostCompatibleMacroblocks) {
        throw std::invalid_argument("--compatible takes at most " + std::to_string(kMostCompatibleMacroblocks) +
                                    " blocks of 16 x 16 pixels a frame, what H.264 level 5.1 decoders take at 70 "
                                    "frames a second; " +
                                    size + " has " + std::to_string(macroblocks));
    }
}

}  // namespace

std::string KeyFromName(const std::string& name) {
    // Any single character stands for itself, so "f" is the key f and "@" is "@". Longer names
    // must match exactly and in lower case.
    if (name.size() == 1) return name;
    using namespace pc_keys;
    static const std::pair<const char*, int> kCharacters[] = {
        {"esc", kEscape}, {"enter", kEnter}, {"space", ' '}, {"comma", ','}, {"tab", kTab}, {"backspace", kBackspace}};
    for (const auto& [keyName, code] : kCharacters) {
        // A character key becomes one byte holding its code.
        if (name == keyName) return std::string(1, static_cast<char>(code));
    }
    static const std::pair<const char*, std::uint8_t> kScanCodes[] = {
        {"up", kUp}, {"down", kDown}, {"left", kLeft}, {"right", kRight}};
    for (const auto& [keyName, scanCode] : kScanCodes) {
        // The arrows are not characters; they go through ExtendedKey with their scan codes.
        if (name == keyName) return ExtendedKey(scanCode);
    }
    // "f1" to "f12".
    int number = 0;
    const char* const end = name.data() + name.size();
    // Only two or three characters with a nonzero digit after "f" are read: "f1" to "f12". "f0",
    // "f01" and "f13" are refused, and so is "F1".
    if (name.size() > 1 && name.size() <= 3 && name[0] == 'f' && name[1] != '0') {
        const auto [stop, error] = std::from_chars(name.data() + 1, end, number);
        if (error == std::errc{} && stop == end && number >= 1 && number <= 12) return ExtendedKey(FunctionKey(number));
    }
    throw std::invalid_argument("unknown key '" + name + "'");
}

std::vector<ScriptedKey> ParseKeyList(const std::string& list) {
    std::vector<ScriptedKey> keys;
    std::size_t start = 0;
    // The <= lets a trailing comma give an empty last item, which is refused. So "a,", "a,,b" and
    // an empty list all fail.
    while (start <= list.size()) {
        const auto comma = list.find(',', start);
        const std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (item.empty()) throw std::invalid_argument("empty key in '" + list + "'");
        // "@" alone is a key; "@@5" is "@" pressed at retrace 5.
        const auto at = item.size() > 1 ? item.rfind('@') : std::string::npos;
        if (at == std::string::npos || at == 0) {
            // A key without @ carries no retrace.
            keys.push_back({KeyFromName(item), std::nullopt});
        } else {
            keys.push_back({KeyFromName(item.substr(0, at)), ParseRetraceNumber(item.substr(at + 1), "--keys")});
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return keys;
}

std::pair<int, int> ParseSize(const std::string& text) {
    // Each side must be from 1 to kLargest; anything that is not WIDTHxHEIGHT gets the same
    // message.
    constexpr int kLargest = 8192;
    const auto size = cli::ParsePixelSize(text);
    const auto inBounds = [](int side) { return side >= 1 && side <= kLargest; };
    if (!size || !inBounds(size->first) || !inBounds(size->second)) {
        throw std::invalid_argument("--size takes WIDTHxHEIGHT, each 1 to " + std::to_string(kLargest) + ", not '" +
                                    text + "'");
    }
    return *size;
}

int ParseTimelineScale(const std::string& text) {
    int scale = 0;
    const char* const end = text.data() + text.size();
    // from_chars takes no spaces or '+', so "64" passes, while "+2", "0" and "65" are refused.
    const auto [stop, error] = std::from_chars(text.data(), end, scale);
    if (error != std::errc{} || stop != end || scale < 1 || scale > kMostTimelineScale) {
        throw std::invalid_argument("--timeline-scale takes a whole number from 1 to " +
                                    std::to_string(kMostTimelineScale) + ", not '" + text + "'");
    }
    return scale;
}

// Binds every option to a field of `options`, which must outlive the parse, since the callbacks
// store into it as CLI11 reads each value. TakeLast is set here too because ParseRecordOptions
// does not call UseConventions.
void AddRecordOptions(CLI::App& app, RecordOptions& options) {
    app.description("Runs the show headless, in virtual time: the same options give the same output every run.");
    // An option given twice takes its last value, as a script that appends to a command
    // expects.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // Each use of a repeatable option takes one value; its check runs as the value is read.
    auto each = [&app](const char* name, const char* type, const char* help, auto take) {
        // TakeAll overrides the default TakeLast, and expected(1) gives each use one value. So
        // "--keys a --keys b" calls take with "a" and then "b".
        app.add_option_function<std::vector<std::string>>(
               name,
               [take](const std::vector<std::string>& values) {
                   // Values are taken in the order given, so an invalid one throws before any
                   // later one is read.
                   for (const std::string& value : values) take(value);
               },
               help)
            ->type_name(type)
            ->expected(1)
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    };
    each("--keys", "LIST",
         "comma-separated keys, each a character or a name (esc, enter, space, comma, tab, backspace, up, down, "
         "left, right, f1..f12), with @N to press it at retrace N",
         [&options](const std::string& list) {
             auto keys = ParseKeyList(list);
             // Each --keys appends to what earlier ones gave, in command-line order.
             options.keys.insert(options.keys.end(), keys.begin(), keys.end());
         });
    // The moment is parsed as it is read, so a malformed WHEN fails even if a later --from would
    // replace it.
    app.add_option_function<std::string>(
           "--from",
           [&options](const std::string& text) { ParseMoment(text, "--from", options.from, options.fromScene); },
           "begin the outputs with the frame at WHEN: a retrace, a time such as 2:08.57, or a scene's name "
           "(its first retrace); the show runs up to there unrecorded, in a fraction of its time")
        ->type_name("WHEN");
    app.add_option_function<std::string>(
           "--until",
           [&options](const std::string& text) { ParseMoment(text, "--until", options.until, options.untilScene); },
           "stop after the frame at WHEN: a retrace, a time or a scene's name (its last retrace)")
        ->type_name("WHEN");
    // A flag takes no value, so --scenes=yes is refused by the conventions of the programs'
    // options.
    app.add_flag("--scenes", options.listScenes,
                 "print the scenes the show plays with these keys, each with its name, first and last retrace "
                 "and time, and record nothing");
    each("--shot", "N:FILE", "write the frame at retrace N as a PNG picture",
         [&options](const std::string& text) { options.shots.insert(ParseRetraceAndFile(text, "--shot")); });
    each("--dump", "N:FILE", "write the raw display state of the frame at retrace N",
         [&options](const std::string& text) { options.dumps.insert(ParseRetraceAndFile(text, "--dump")); });
    // Plain options store their text; an empty path means the output is not written, as the
    // callback's tests of videoPath show.
    app.add_option("--hashes", options.hashesPath, "write one line 'N HASH' per retrace")->type_name("FILE");
    app.add_option("--trace", options.tracePath, "write the show's events as JSON lines")->type_name("FILE");
    app.add_option("--wav", options.wavPath,
                   "write the music as 16-bit PCM, aligned to the retraces of the run: from the first retrace's "
                   "start to the start of the one after the last")
        ->type_name("FILE");
    app.add_option("--video", options.videoPath,
                   "write the run as a video with its music, one frame per retrace at 70 frames a second: H.264 "
                   "(4:4:4) and AAC in an .mp4 or .mkv file")
        ->type_name("FILE");
    app.add_option("--gif", options.gifPath,
                   "write the run as an animated GIF, every colour exact, looping: at most 50 frames a second "
                   "(5 of every 7 retraces, those that lose least), only the rectangle that changed, a frame's own "
                   "colour table only where the palette changed")
        ->type_name("FILE");
    app.add_option("--webp", options.webpPath,
                   "write the run as a lossless animated WebP, every retrace, 100 ms every 7 (14, 14, 15, 14, 15, "
                   "14, 14 ms)")
        ->type_name("FILE");
    app.add_option("--apng", options.apngPath,
                   "write the run as an animated PNG in full colour, every retrace shown 1/70 s")
        ->type_name("FILE");
    app.add_option("--palette-timeline", options.paletteTimelinePath,
                   "write the palette's timeline as a PNG picture: one column per retrace, one row per DAC entry "
                   "(256), under a header that names the scenes and marks where each begins")
        ->type_name("FILE");
    app.add_option_function<std::string>(
           "--timeline-scale",
           [&options](const std::string& text) { options.timelineScale = ParseTimelineScale(text); },
           "draw each cell of the palette's timeline N x N pixels, 1 to 64 (default 1; --size does not apply to it)")
        ->type_name("N");
    // --size is stored only when given, so VideoSettingsOf can tell it apart from a default.
    app.add_option_function<std::string>(
           "--size", [&options](const std::string& text) { options.size = ParseSize(text); },
           "the size of every picture written, each output scaled its own way: the video and the shots in "
           "whole-pixel blocks and one linear step for the rest, the clips (--gif, --webp, --apng) by repeating "
           "whole rows and columns, never blending colours (default: 1600x1200 for the video, the frame's own "
           "for shots, 320x240 for clips that begin on the graphics screen and 720x540 for those that begin "
           "on a text screen; 320x200 is the screen's own pixels)")
        ->type_name("WxH");
    app.add_flag("--lossless", options.lossless,
                 "write the video exact to the pixel and the sample: FFV1 and FLAC in an .mkv file, for keeping "
                 "and editing (browsers do not play FFV1)");
    app.add_flag("--compatible", options.compatible,
                 "write the video for any player and browser: H.264 High in 4:2:0 and AAC, at 1280x800 shown at 4:3 "
                 "(4 x 4 pixels for each of the graphics screen's), an .mp4 file playable as it loads; an even "
                 "--size from 320x200 up to 14043 blocks of 16 x 16 pixels (what H.264 level 5.1 decoders take at "
                 "70 frames a second: 1600x1200 fits, 2560x1600 does not)");
    // An empty --data is refused while parsing, before the folder is looked for.
    app.add_option("--data", options.dataFolder,
                   "read the data files from DIR (by default: the current directory when it holds them, else "
                   "the folder installed with the program)")
        ->type_name("DIR")
        ->check(cli::FolderName());
    // The exit statuses come from the same table the documents are held to.
    app.footer(
        "Retraces count 70 to the second from 0, up to 6048000 (a day). Each output appears under its name once "
        "complete, and none may be one of the data files or another output's file.\n\n" +
        cli::ExitStatusHelp(cli::kRecordExitStatuses));
    // Runs once after every option is parsed, so these rules see the final values whatever order
    // the options came in.
    app.callback([&options] {
        if (options.listScenes && !RecordOutputs(options).empty()) {
            throw std::invalid_argument("--scenes records nothing: give it no output");
        }
        // A scale of 1 counts as not given, so "--timeline-scale 1" alone passes.
        if (options.timelineScale != 1 && options.paletteTimelinePath.empty()) {
            throw std::invalid_argument("--timeline-scale needs --palette-timeline");
        }
        if (options.lossless && options.videoPath.empty()) throw std::invalid_argument("--lossless needs --video");
        if (options.compatible && options.videoPath.empty()) throw std::invalid_argument("--compatible needs --video");
        // Each of these two needs --video on its own, and they exclude each other.
        if (options.compatible && options.lossless) {
            throw std::invalid_argument("--compatible and --lossless are two kinds of video: choose one");
        }
        // Without a video, the size and path checks below do not apply.
        if (options.videoPath.empty()) return;
        const VideoSettings settings = VideoSettingsOf(options);
        // The size checked is the one the video will be written at: --size, or the compatible
        // default.
        if (settings.compatible) RefuseIncompatibleSize(settings.width, settings.height);
        // VideoPathProblem is given the settings, so its answer can depend on the kind of video as
        // well as the name.
        if (auto problem = VideoPathProblem(options.videoPath, settings)) {
            throw std::invalid_argument("--video: " + *problem);
        }
    });
}

VideoSettings VideoSettingsOf(const RecordOptions& options) {
    // With no --size, a compatible video takes kCompatibleVideoSize and any other video
    // kDefaultVideoSize. Other outputs' defaults are not applied here.
    const auto [width, height] = options.size.value_or(options.compatible ? kCompatibleVideoSize : kDefaultVideoSize);
    return {.width = width, .height = height, .lossless = options.lossless, .compatible = options.compatible};
}

RecordOptions ParseRecordOptions(const std::vector<std::string>& arguments) {
    RecordOptions options;
    // No UseConventions here, so there is no --version flag. CLI11's default help flag stays, and
    // CallForHelp, itself a CLI::ParseError, becomes std::invalid_argument below.
    CLI::App app("", "zavro-record");
    AddRecordOptions(app, options);
    // Reversed, as cli::Parse does, because CLI11 takes a list of arguments last first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& error) {
        // An std::invalid_argument from an option's parser or from the callback is not a
        // CLI::ParseError, so it passes through with its own message.
        throw std::invalid_argument(error.what());
    }
    return options;
}

}  // namespace zavro
