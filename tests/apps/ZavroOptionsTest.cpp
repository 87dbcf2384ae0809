/*
 * Checks ParseZavroCommandLine, which turns an argument list into either a ZavroOptions or a
 * cli::EarlyEnd carrying an exit code and the text for standard output and standard error. Valid
 * lines are checked field by field against defaults changed by hand. Usage mistakes, whether found
 * by the program's own checks or by CLI11, must come back as exit code 2 with one line on standard
 * error ending in the pointer to --help. --help, -h and --version end early with code 0 and text
 * only on standard output. UnpacedUntilFrom is checked on its own, and its variable must stay out
 * of the help.
 */
#include "apps/ZavroOptions.h"

#include "apps/UnpacedStart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace zavro {
namespace {

// A thin wrapper so each test reads Parse(...) and takes the result variant as it comes back.
std::variant<ZavroOptions, cli::EarlyEnd> Parse(const std::vector<std::string>& arguments) {
    return ParseZavroCommandLine(arguments);
}

TEST(ZavroOptionsTest, ValidCommandLinesGiveTheirOptions) {
    struct Case {
        std::vector<std::string> arguments;
        ZavroOptions expected;
    };
    // Builds the expected options from a default ZavroOptions with one change applied, so each
    // case names only what its arguments should alter.
    const auto with = [](auto change) {
        ZavroOptions options;
        change(options);
        return options;
    };
    const std::vector<Case> cases = {
        {{}, {}},
        {{"--data", "/srv/show"}, with([](ZavroOptions& o) { o.dataFolder = "/srv/show"; })},
        {{"--data=relative/dir"}, with([](ZavroOptions& o) { o.dataFolder = "relative/dir"; })},
        {{"--fullscreen"}, with([](ZavroOptions& o) { o.window.fullscreen = true; })},
        {{"--window", "640x480"}, with([](ZavroOptions& o) {
             o.window.windowSize = PixelSize{640, 480};
         })},
        {{"--window=1280X800"}, with([](ZavroOptions& o) {
             o.window.windowSize = PixelSize{1280, 800};
         })},
        {{"--sound", "0"}, with([](ZavroOptions& o) { o.window.keysPressedEarly = {"0"}; })},
        {{"--sound=6"}, with([](ZavroOptions& o) { o.window.keysPressedEarly = {"6"}; })},
        {{"--volume", "0"}, with([](ZavroOptions& o) { o.window.volumePercent = 0; })},
        {{"--volume=100"}, with([](ZavroOptions& o) { o.window.volumePercent = 100; })},
        {{"--volume", "40", "--volume", "55"}, with([](ZavroOptions& o) { o.window.volumePercent = 55; })},
        {{"--mute"}, with([](ZavroOptions& o) { o.window.muted = true; })},
        {{"--mute", "--sound", "3", "--volume", "70", "--window", "960x720", "--fullscreen", "--data", "d"},
         with([](ZavroOptions& o) {
             o.dataFolder = "d";
             o.window.fullscreen = true;
             o.window.windowSize = PixelSize{960, 720};
             o.window.keysPressedEarly = {"3"};
             o.window.volumePercent = 70;
             o.window.muted = true;
         })},
    };
    for (const Case& valid : cases) {
        std::string line;
        for (const std::string& argument : valid.arguments) line += argument + " ";
        SCOPED_TRACE(line);
        const auto result = Parse(valid.arguments);
        // The message is streamed only when the assertion fails, and then result holds an
        // EarlyEnd, so std::get cannot throw here.
        ASSERT_TRUE(std::holds_alternative<ZavroOptions>(result)) << std::get<cli::EarlyEnd>(result).standardError;
        const ZavroOptions& options = std::get<ZavroOptions>(result);
        // Only these six fields are compared; other fields of ZavroOptions are not checked by this
        // test.
        EXPECT_EQ(options.dataFolder, valid.expected.dataFolder);
        EXPECT_EQ(options.window.fullscreen, valid.expected.window.fullscreen);
        EXPECT_EQ(options.window.windowSize, valid.expected.window.windowSize);
        EXPECT_EQ(options.window.keysPressedEarly, valid.expected.window.keysPressedEarly);
        EXPECT_EQ(options.window.volumePercent, valid.expected.window.volumePercent);
        EXPECT_EQ(options.window.muted, valid.expected.window.muted);
    }
}

// --director asks for the director's cut; --sound then names its title key instead of a key
// pressed ahead, and --at where it starts.
TEST(ZavroOptionsTest, DirectorOptionsGiveTheCutsKeyAndStart) {
    struct Case {
        std::vector<std::string> arguments;
        std::string titleKey;
        ShowMoment at;
    };
    const std::vector<Case> cases = {
        {{"--director"}, "1", {}},
        {{"--director", "--sound", "3", "--at", "9000"}, "3", {.retrace = 9000, .scene = {}}},
        {{"--director", "--at=2:08.57"}, "1", {.retrace = 9000, .scene = {}}},
        {{"--at", "chomper", "--director", "--sound=0"}, "0", {.retrace = {}, .scene = "chomper"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const auto result = Parse(c.arguments);
        ASSERT_TRUE(std::holds_alternative<ZavroOptions>(result)) << std::get<cli::EarlyEnd>(result).standardError;
        const ZavroOptions& options = std::get<ZavroOptions>(result);
        ASSERT_TRUE(options.window.director.has_value());
        EXPECT_EQ(options.window.director->titleKey, c.titleKey);
        // Under --director no key is pressed early, whatever --sound says.
        EXPECT_TRUE(options.window.keysPressedEarly.empty());
        // directorAt is set exactly when the case names a retrace or a scene; with --director
        // alone it stays empty.
        EXPECT_EQ(options.directorAt.has_value(), c.at.retrace || c.at.scene);
        if (!options.directorAt) continue;
        EXPECT_EQ(options.directorAt->retrace, c.at.retrace);
        EXPECT_EQ(options.directorAt->scene, c.at.scene);
    }
    // Without --director the same kind of --sound leaves director unset.
    const auto plain = Parse({"--sound", "2"});
    ASSERT_TRUE(std::holds_alternative<ZavroOptions>(plain));
    EXPECT_FALSE(std::get<ZavroOptions>(plain).window.director.has_value());
}

// A usage error is one line on standard error, naming what is wrong and ending with the way
// to the help, and status 2; nothing on standard output.
TEST(ZavroOptionsTest, UsageErrorsAreOneShortLineAndStatus2) {
    struct Case {
        std::vector<std::string> arguments;
        std::string line;
    };
    // The limit 6048000 is 70 retraces a second over 86400 seconds, so 6048001 is one past a day.
    const std::vector<Case> cases = {
        {{"--at", "9000"}, "zavro: --at requires --director; try --help"},
        {{"--director", "--at", "-5"}, "zavro: --at: '-5' is not a retrace number; try --help"},
        {{"--director", "--at", "1:2x"}, "zavro: --at: '1:2x' is not a time such as 2:08.57; try --help"},
        {{"--director", "--at", "6048001"},
         "zavro: --at: retrace 6048001 is past the limit of 6048000 retraces, a day of show time; try --help"},
        {{"--volume", "150"}, "zavro: --volume: 150 not in 0..100; try --help"},
        {{"--volume=-1"}, "zavro: --volume: -1 not in 0..100; try --help"},
        {{"--volume", "loud"}, "zavro: --volume: 'loud' is not a whole number; try --help"},
        {{"--sound", "7"},
         "zavro: --sound: '7' is no answer of the title menu: 0 for no sound, 1 to 6 for a sound "
         "device; try --help"},
        {{"--sound=12"},
         "zavro: --sound: '12' is no answer of the title menu: 0 for no sound, 1 to 6 for a sound "
         "device; try --help"},
        {{"--window", "640"}, "zavro: --window: '640' is not a size such as 640x480; try --help"},
        {{"--window", "640x"}, "zavro: --window: '640x' is not a size such as 640x480; try --help"},
        {{"--window=0x480"}, "zavro: --window: 0x480: each side must be from 1 to 16384 pixels; try --help"},
        {{"--window=99999x480"}, "zavro: --window: 99999x480: each side must be from 1 to 16384 pixels; try --help"},
        {{"--scaling", "blurry"}, "zavro: --scaling: blurry not in {sharp,integer,nearest}; try --help"},
        {{"--data", ""}, "zavro: --data: an empty name names no folder; try --help"},
    };
    for (const Case& wrong : cases) {
        SCOPED_TRACE(wrong.line);
        const auto result = Parse(wrong.arguments);
        ASSERT_TRUE(std::holds_alternative<cli::EarlyEnd>(result));
        const cli::EarlyEnd& end = std::get<cli::EarlyEnd>(result);
        EXPECT_EQ(end.exitCode, 2);
        EXPECT_EQ(end.standardOutput, "");
        // The whole of standard error is this one line with its newline, nothing before or after
        // it.
        EXPECT_EQ(end.standardError, wrong.line + "\n");
    }
}

// --window reads WIDTHxHEIGHT as zavro-record's --size does, with either x, within the
// window's own bounds.
TEST(ZavroOptionsTest, WindowSizeIsWidthAndHeightWithEitherX) {
    struct Case {
        std::string text;
        std::optional<PixelSize> size;  // nothing when refused
    };
    // Sides run from 1 to 16384, so 16384 passes and 16385 or 0 is refused; the text must be
    // exactly two numbers joined by one x or X, with no sign, stray character or trailing space.
    const Case cases[] = {
        {"640x480", PixelSize{640, 480}},
        {"640X480", PixelSize{640, 480}},
        {"16384x1", PixelSize{16384, 1}},
        {"0x480", std::nullopt},
        {"640x16385", std::nullopt},
        {"-640x480", std::nullopt},
        {"640", std::nullopt},
        {"x480", std::nullopt},
        {"640*480", std::nullopt},
        {"640xX480", std::nullopt},
        {"640x480 ", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto result = Parse({"--window", c.text});
        if (c.size) {
            ASSERT_TRUE(std::holds_alternative<ZavroOptions>(result)) << std::get<cli::EarlyEnd>(result).standardError;
            EXPECT_EQ(std::get<ZavroOptions>(result).window.windowSize, c.size);
        } else {
            ASSERT_TRUE(std::holds_alternative<cli::EarlyEnd>(result));
            // Every refusal is a usage error with status 2.
            EXPECT_EQ(std::get<cli::EarlyEnd>(result).exitCode, 2);
        }
    }
}

// What CLI11 itself finds wrong keeps the same shape: the program, the complaint, the way to
// the help, on one line.
TEST(ZavroOptionsTest, CommandLinesTheParserRefusesHaveTheSameShape) {
    // An unknown long option, a stray positional word, options left without their value, a flag
    // given a value and an unknown short option.
    const std::vector<std::vector<std::string>> cases = {
        {"--frobnicate"}, {"extra"}, {"--data"}, {"--sound"}, {"--fullscreen=no"}, {"-x"},
    };
    for (const auto& arguments : cases) {
        SCOPED_TRACE(arguments.front());
        const auto result = Parse(arguments);
        ASSERT_TRUE(std::holds_alternative<cli::EarlyEnd>(result));
        const cli::EarlyEnd& end = std::get<cli::EarlyEnd>(result);
        EXPECT_EQ(end.exitCode, 2);
        EXPECT_EQ(end.standardOutput, "");
        // Only the shape is fixed here, since the complaint's wording varies: the prefix, the
        // suffix and a single newline.
        EXPECT_TRUE(end.standardError.starts_with("zavro: ")) << end.standardError;
        EXPECT_TRUE(end.standardError.ends_with("; try --help\n")) << end.standardError;
        EXPECT_EQ(std::count(end.standardError.begin(), end.standardError.end(), '\n'), 1) << end.standardError;
    }
}

TEST(ZavroOptionsTest, HelpListsTheOptionsTheKeysAndTheExitStatuses) {
    // Both spellings of help must give the full text on standard output and exit code 0.
    for (const std::string flag : {"--help", "-h"}) {
        const auto result = Parse({flag});
        ASSERT_TRUE(std::holds_alternative<cli::EarlyEnd>(result));
        const cli::EarlyEnd& end = std::get<cli::EarlyEnd>(result);
        EXPECT_EQ(end.exitCode, 0);
        EXPECT_EQ(end.standardError, "");
        // Each fragment must appear somewhere in the help: option names with their value names,
        // key bindings and the exit-status section.
        for (const char* expected :
             {"--data DIR", "--fullscreen", "--window WxH", "--sound N", "--volume PERCENT", "--mute", "--version",
              "P or Pause", "F11 or Alt+Enter", "M ", "130", "Exit status"}) {
            EXPECT_NE(end.standardOutput.find(expected), std::string::npos) << expected << " in\n"
                                                                            << end.standardOutput;
        }
    }
}

// The --scaling line names the modes once: CLI11 would otherwise add its check's own list of
// them to the value's name.
TEST(ZavroOptionsTest, HelpNamesTheScalingModesOnce) {
    const auto result = Parse({"--help"});
    ASSERT_TRUE(std::holds_alternative<cli::EarlyEnd>(result));
    const std::string& help = std::get<cli::EarlyEnd>(result).standardOutput;
    const auto start = help.find("--scaling ");
    ASSERT_NE(start, std::string::npos) << help;
    // The text from --scaling to the end of its line must be exactly this, so nothing else may
    // share that line.
    EXPECT_EQ(help.substr(start, help.find('\n', start) - start), "--scaling sharp|integer|nearest");
}

// UnpacedUntilFrom takes the raw value of ZAVRO_TEST_UNPACED_UNTIL, a null pointer when it is not
// set, and gives an optional retrace or throws.
TEST(ZavroOptionsTest, TheUnpacedStartTakesAWholeRetraceOrNothing) {
    struct Case {
        const char* value;
        std::optional<std::int64_t> retrace;
    };
    // A null pointer means not set and gives no retrace; plain digits give that retrace, 0
    // included.
    const std::vector<Case> valid = {{nullptr, std::nullopt}, {"0", 0}, {"3795", 3795}};
    for (const Case& c : valid) {
        SCOPED_TRACE(c.value != nullptr ? c.value : "not set");
        EXPECT_EQ(UnpacedUntilFrom(c.value), c.retrace);
    }
    // Refused: empty text, a sign, trailing letters, exponent notation, a leading space, and
    // 99999999999999999999, which is larger than any std::int64_t can hold.
    for (const char* wrong : {"", "-1", "12x", "1e3", " 5", "99999999999999999999"}) {
        SCOPED_TRACE(wrong);
        // Returning at all is a failure; only std::invalid_argument is caught, and its message
        // must quote the value as given.
        try {
            UnpacedUntilFrom(wrong);
            ADD_FAILURE() << "taken";
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(std::string(error.what()), std::string("ZAVRO_TEST_UNPACED_UNTIL must be a retrace, a whole "
                                                             "number from 0, not '") +
                                                     wrong + "'");
        }
    }
}

// The hook is for tests alone: --help says nothing of it.
TEST(ZavroOptionsTest, HelpKeepsTheTestHookToItself) {
    const auto result = Parse({"--help"});
    ASSERT_TRUE(std::holds_alternative<cli::EarlyEnd>(result));
    EXPECT_EQ(std::get<cli::EarlyEnd>(result).standardOutput.find("UNPACED"), std::string::npos);
}

TEST(ZavroOptionsTest, VersionIsTheProjectVersion) {
    const auto result = Parse({"--version"});
    ASSERT_TRUE(std::holds_alternative<cli::EarlyEnd>(result));
    const cli::EarlyEnd& end = std::get<cli::EarlyEnd>(result);
    EXPECT_EQ(end.exitCode, 0);
    // The regex must match the whole output: zavro, a space, three dot-separated numbers and one
    // newline.
    EXPECT_TRUE(std::regex_match(end.standardOutput, std::regex("zavro [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << end.standardOutput;
    EXPECT_EQ(end.standardError, "");
}

}  // namespace
}  // namespace zavro
