/*
 * Turns the `zavro` program's command line into ZavroOptions, or into the early end that help, the
 * version or a usage error makes. Each option's text is checked by a CLI11 validator while
 * parsing. Values that need converting are first caught in local strings and turned into options
 * only after cli::Parse has accepted the whole line. Each option's count tells whether it was
 * given, so anything not given keeps its default. --director decides where --sound goes: to the
 * cut's title key, or to a key pressed ahead on the title menu.
 */
#include "apps/ZavroOptions.h"

#include <charconv>
#include <string_view>

#include "apps/ExitStatuses.h"
#include "apps/PixelSizeText.h"

namespace zavro {
namespace {

// The program's description in the help, shown above the options.
constexpr const char* kDescription = "Plays the show in a window.";

// ParseZavroCommandLine shows this after the options, with the exit statuses added below it.
constexpr const char* kFooter =
    "Without --data, the data files are read from the current folder when it holds them, else\n"
    "from the folder installed with the program. Without --window, the window is the largest\n"
    "whole multiple of 320x240 that fits the desktop, at most 960x720.\n"
    "\n"
    "Keys in the window:\n"
    "  0 to 6              on the title screen: no sound, or one of six sound devices\n"
    "  P or Pause          pause and resume the show and its music\n"
    "  M                   mute or unmute the sound\n"
    "  F11 or Alt+Enter    full screen or back to the window\n"
    "  F12                 save a screenshot (PNG at the window's picture size) in your\n"
    "                      pictures folder\n"
    "  F9                  start recording a video of what plays (MP4, 1600x1200, with\n"
    "                      its sound) in your pictures folder; F9 again stops and saves\n"
    "  Ctrl+C              end the program (as does Ctrl+C in the terminal)\n"
    "Closing the window ends the program as well.\n"
    "\n"
    "With --director, the show starts paused and these keys move through it (the show\n"
    "itself is given no key):\n"
    "  Space               play or pause\n"
    "  Right, Left         one frame forward or back while paused, 5 seconds while playing\n"
    "  Page Down, Page Up  the next scene's start, the previous one's\n"
    "  Home                the show's start\n"
    "  X                   the index view: each colour index in a false colour of its own,\n"
    "                      whatever the DAC holds; X again for the DAC's colours\n"
    "  [, ]                half or double the speed, from 1 down to 1/8; the music slows\n"
    "                      with the show, at its own pitch\n"
    "  I                   the palette inspector beside the picture: the DAC's 256\n"
    "                      entries, those the last retrace changed marked, the last\n"
    "                      3 seconds of the DAC as a strip, and the pixel under the\n"
    "                      mouse pointer: x, y, colour index and its RGB; I again closes it\n"
    "WHEN is a retrace (9000), a show time (2:08.57) or a scene's name (as zavro-record\n"
    "--scenes lists them), at most the show's last retrace with the cut's key; the moves\n"
    "stop there too.\n";

// The largest window side we offer: beyond it, window systems refuse or clip.
constexpr int kLargestWindowSide = 16384;

// A whole number from `text` alone; nothing when there is anything else.
std::optional<int> WholeNumber(std::string_view text) {
    // from_chars accepts a leading minus but no plus or spaces, so "-3" parses while "+3" and " 3"
    // give nothing.
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Besides an empty text, an out-of-range value ("99999999999") and trailing characters ("12a"
    // stops at 'a') are refused.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Turns the pair ParsePixelSize reads into a PixelSize, or nothing when the text is not a size.
std::optional<PixelSize> ParseWindowSize(std::string_view text) {
    const auto size = cli::ParsePixelSize(text);
    if (!size) return std::nullopt;
    return PixelSize{size->first, size->second};
}

// The checks of the option values, each with its complaint as CLI11 wants it: empty when the
// value is good.
CLI::Validator WholeNumberIn(int lowest, int highest) {
    // The lambda returns the complaint for a bad value, or an empty string to accept it. For
    // 0..100, "101" gives "101 not in 0..100" and "ten" gives "'ten' is not a whole number".
    return CLI::Validator(
        [lowest, highest](std::string& text) -> std::string {
            const auto value = WholeNumber(text);
            if (!value) return "'" + text + "' is not a whole number";
            if (*value < lowest || *value > highest) {
                return text + " not in " + std::to_string(lowest) + ".." + std::to_string(highest);
            }
            return {};
        },
        "");
}

CLI::Validator TitleMenuAnswer() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // Only a single digit 0 to 6 passes, so "07" and an empty value are refused.
            if (text.size() == 1 && text[0] >= '0' && text[0] <= '6') return {};
            return "'" + text + "' is no answer of the title menu: 0 for no sound, 1 to 6 for a sound device";
        },
        "");
}

CLI::Validator WindowSizeText() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            const auto size = ParseWindowSize(text);
            if (!size) return "'" + text + "' is not a size such as 640x480";
            // "0x480" parses but fails here, as does "20000x480", since 20000 is above 16384.
            if (size->width < 1 || size->height < 1 || size->width > kLargestWindowSide ||
                size->height > kLargestWindowSide) {
                return text + ": each side must be from 1 to " + std::to_string(kLargestWindowSide) + " pixels";
            }
            return {};
        },
        "");
}

}  // namespace

// Options bound straight to fields of ZavroOptions are filled during the parse. The rest are
// converted once the parse has succeeded.
std::variant<ZavroOptions, cli::EarlyEnd> ParseZavroCommandLine(const std::vector<std::string>& arguments) {
    CLI::App app{kDescription, "zavro"};
    cli::UseConventions(app);
    // A blank line separates the keys and WHEN text from the list of exit statuses.
    app.footer(std::string(kFooter) + "\n" + cli::ExitStatusHelp(cli::kZavroExitStatuses));
    // Sets the width of the help's name column.
    app.get_formatter()->column_width(22);

    std::string dataFolder;
    std::string windowSize;
    std::string soundAnswer;
    ZavroOptions options;
    // The option's pointer is kept so its count can show after the parse whether --data was given
    // at all.
    const CLI::Option* dataOption =
        app.add_option("--data", dataFolder,
                       "read the data files from DIR (by default: the current directory when it holds them, else the "
                       "folder installed with the program)")
            ->type_name("DIR")
            ->check(cli::FolderName());
    app.add_flag("--fullscreen", options.window.fullscreen, "start in full screen");
    const CLI::Option* windowOption =
        app.add_option("--window", windowSize, "make the window WxH pixels")->type_name("WxH")->check(WindowSizeText());
    const CLI::Option* soundOption =
        app.add_option("--sound", soundAnswer, "press key N of the title menu ahead (0 to 6)")
            ->type_name("N")
            ->check(TitleMenuAnswer());
    // The validator checks the text before CLI11 stores it in volumePercent, so only 0 to 100
    // arrives there.
    app.add_option("--volume", options.window.volumePercent, "the sound's level, 0 to 100 (default 100)")
        ->type_name("PERCENT")
        ->check(WholeNumberIn(0, 100));
    app.add_flag("--mute", options.window.muted, "start with the sound muted");
    std::string scaling;
    const CLI::Option* scalingOption =
        app.add_option("--scaling", scaling,
                       "sharp (the default): every pixel the same size, its edges soft by at most one screen "
                       "pixel; integer: whole multiples only, with black bars; nearest: hard edges, pixels one "
                       "screen pixel larger or smaller")
            ->type_name("sharp|integer|nearest")
            // Without a description of its own, the check would add its set to the name above.
            ->check(CLI::IsMember({"sharp", "integer", "nearest"}).description(""));
    // The flag only sets this local; the director options are made after the parse.
    bool director = false;
    CLI::Option* directorOption =
        app.add_flag("--director", director,
                     "the director's cut: the show paused at any moment, played on, stepped frame by frame "
                     "and scene by scene (keys below); --sound chooses the title menu's key, 1 by default");
    // The function runs during parsing, each time --at is given. needs() makes CLI11 refuse --at
    // on a command line without --director.
    app.add_option_function<std::string>(
           "--at", [&options](const std::string& text) { options.directorAt = ParseShowMoment(text, "--at"); },
           "with --director: start at WHEN, a retrace, a time or a scene (by default retrace 0); a moment "
           "past the show's last retrace with the cut's key is refused, naming that retrace")
        ->type_name("WHEN")
        ->needs(directorOption);
    app.add_flag("--verbose", options.verbose,
                 "say on standard error the sound device's rate, buffer and latency, and at the end how "
                 "closely the sound kept to the show's clock, and when the first frame was shown");
    app.add_flag("--nfo", options.showNfo, "print ZAVRO.NFO, the show's information file, and exit");

    // When Parse returns an early end, it is handed back and none of the conversions below run.
    if (auto end = cli::Parse(app, arguments)) return *end;
    if (dataOption->count() > 0) options.dataFolder = dataFolder;
    // WindowSizeText has already accepted this text, so ParseWindowSize gives a size here.
    if (windowOption->count() > 0) options.window.windowSize = ParseWindowSize(windowSize);
    // The IsMember check limits the text to the three names that ScalingNamed is asked about.
    if (scalingOption->count() > 0) options.window.scaling = *ScalingNamed(scaling);
    // With --director, the --sound answer becomes the cut's title key. Without it, the answer is
    // queued as a key pressed early, as if typed on the title menu.
    if (director) {
        options.window.director.emplace();
        if (soundOption->count() > 0) options.window.director->titleKey = soundAnswer;
    } else if (soundOption->count() > 0) {
        options.window.keysPressedEarly.push_back(soundAnswer);
    }
    return options;
}

}  // namespace zavro
