// zavro-record, run as a program over a copy of the data files: the trace of the scenes,
// scripted keys, raw frame dumps, per-retrace hashes, and how it ends.

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "apps/RecordOptions.h"
#include "tests/TestSupport.h"
#include "tests/VideoFile.h"

namespace zavro {
namespace {

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

struct Event {
    std::int64_t retrace;
    std::string event;
    std::string name;  // scene or file name, empty for others
    std::string op;    // for "file": open or close
    int exit = -1;     // for "end"
};

std::vector<Event> ReadTrace(const std::string& path) {
    static const std::regex line(R"re(\{"retrace":(\d+),"event":"(\w+)"(.*)\})re");
    static const std::regex name(R"re("name":"([^"]*)")re");
    static const std::regex exitCode(R"re("exit":(-?\d+))re");
    static const std::regex op(R"re("op":"(\w+)")re");
    std::vector<Event> events;
    for (const std::string& text : testing::Lines(testing::FileText(path))) {
        std::smatch match;
        if (!std::regex_match(text, match, line)) throw std::runtime_error("not a trace line: " + text);
        Event event{std::stoll(match[1]), match[2], "", "", -1};
        const std::string rest = match[3];
        std::smatch field;
        if (std::regex_search(rest, field, name)) event.name = field[1];
        if (std::regex_search(rest, field, exitCode)) event.exit = std::stoi(field[1]);
        if (std::regex_search(rest, field, op)) event.op = field[1];
        events.push_back(event);
    }
    return events;
}

class RecorderTest : public ::testing::Test {
protected:
    testing::ScratchDirectory folder;

    RecorderTest() { folder.CopyGeneratedFiles(); }

    // A file of the test's folder.
    std::string In(const std::string& name) const { return folder.Path() + "/" + name; }

    // Runs the recorder in the test's folder, on the data files there.
    Outcome Record(const std::string& arguments) const {
        const std::string command = "cd '" + folder.Path() + "' && '" + testing::BinDirectory() +
                                    "/zavro-record' --data . " + arguments + " > record.out 2> record.err";
        Outcome run;
        const int status = std::system(command.c_str());
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = testing::FileText(In("record.out"));
        run.err = testing::FileText(In("record.err"));
        return run;
    }
};

TEST_F(RecorderTest, TheTraceShowsTheScenesInOrderAtTheirRetraces) {
    const Outcome run = Record("--keys 0 --trace trace.jsonl --until 4571");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<Event> events = ReadTrace(In("trace.jsonl"));

    std::vector<std::pair<std::string, std::int64_t>> scenes;
    std::vector<std::string> opened;
    const Event* after = nullptr;  // what comes after the reveal
    for (const Event& event : events) {
        if (event.event == "file" && event.retrace < 4570 && event.op == "open") opened.push_back(event.name);
        if (event.event != "scene" && event.event != "end") continue;
        if (!scenes.empty() && scenes.back().first == "RevealScene" && after == nullptr) after = &event;
        if (event.event == "scene") scenes.emplace_back(event.name, event.retrace);
    }
    ASSERT_GE(scenes.size(), 4u);
    const std::vector<std::pair<std::string, std::int64_t>> opening = {
        {"WarningScreen", 0}, {"CaptureGlyphs", 3795}, {"SetupScreen", 3795}, {"RevealScene", 3795}};
    EXPECT_EQ(std::vector(scenes.begin(), scenes.begin() + 4), opening);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->retrace, 4570) << after->event << " " << after->name;
    EXPECT_EQ(after->event, "scene");
    EXPECT_EQ(after->name, "WipeScene");
    // The run stops after the retrace asked for, as a clean end.
    EXPECT_EQ(events.back().event, "end");
    EXPECT_EQ(events.back().retrace, 4571);
    EXPECT_EQ(events.back().exit, 0);

    // The title palette goes to the DAC before the title picture is loaded.
    ASSERT_GE(opened.size(), 3u);
    EXPECT_EQ(std::vector(opened.begin(), opened.begin() + 3),
              (std::vector<std::string>{"ZAVRO.002", "ZAVRO.001", "ZAVRO.005"}));
}

TEST_F(RecorderTest, TheTitleWaitsForAKeyPressedLater) {
    const Outcome run = Record("--keys x,9,0@4000 --trace trace.jsonl --until 4001");
    ASSERT_EQ(run.status, 0) << run.err;
    std::int64_t reveal = -1;
    for (const Event& event : ReadTrace(In("trace.jsonl"))) {
        if (event.event == "scene" && event.name == "RevealScene") reveal = event.retrace;
    }
    EXPECT_EQ(reveal, 4000);
}

TEST_F(RecorderTest, DumpsHoldTheRawFrameAndHashesOneLinePerRetrace) {
    const Outcome run = Record("--keys 0 --until 3800 --dump 0:first.zvd --dump 3795:reveal.zvd --hashes hashes.txt");
    ASSERT_EQ(run.status, 0) << run.err;

    const std::string first = testing::FileText(In("first.zvd"));
    ASSERT_EQ(first.size(), 4u + 4u + 65536u + 768u + 4000u);
    EXPECT_EQ(first.substr(0, 4), "ZVD1");
    // The graphics screen; "WARNING!" printed at row 1 from column 16 in colour 1.
    EXPECT_EQ(first.substr(4, 4), std::string("\x00\x01\x18\x01", 4));
    const std::string dac = first.substr(8 + 65536, 768);
    EXPECT_EQ(dac, std::string(768, '\0'));
    EXPECT_EQ(first.substr(8 + 65536 + 768), std::string(4000, '\0'));
    EXPECT_NE(first.find('\x01', 8), std::string::npos);

    // At the reveal's first retrace the picture is in video memory under a black palette.
    const std::string reveal = testing::FileText(In("reveal.zvd"));
    ASSERT_EQ(reveal.size(), first.size());
    const std::string picture = testing::FileText(testing::BinDirectory() + "/ZAVRO.005");
    ASSERT_GE(picture.size(), 7u + 64000u);
    EXPECT_TRUE(reveal.compare(8, 64000, picture, 7, 64000) == 0);
    EXPECT_EQ(reveal.substr(8 + 65536, 768), std::string(768, '\0'));
    EXPECT_EQ(reveal[4], '\0');

    const std::vector<std::string> hashes = testing::Lines(testing::FileText(In("hashes.txt")));
    ASSERT_EQ(hashes.size(), 3801u);
    for (std::size_t i = 0; i < hashes.size(); ++i) {
        const std::string number = std::to_string(i) + " ";
        ASSERT_EQ(hashes[i].size(), number.size() + 16) << hashes[i];
        ASSERT_EQ(hashes[i].substr(0, number.size()), number) << hashes[i];
        ASSERT_EQ(hashes[i].find_first_not_of("0123456789abcdef", number.size()), std::string::npos) << hashes[i];
    }
    // Each hash is FNV-1a 64 over the dump's bytes after the magic.
    for (const auto& [retrace, dump] : {std::pair<std::size_t, const std::string*>{0, &first}, {3795, &reveal}}) {
        const std::uint64_t hash = testing::FnvOfDumpAfterMagic({dump->begin(), dump->end()});
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
        EXPECT_EQ(hashes[retrace], std::to_string(retrace) + " " + text);
    }
}

TEST_F(RecorderTest, TheSameKeysGiveTheSameFrames) {
    ASSERT_EQ(Record("--keys 0 --until 4100 --hashes one.txt").status, 0);
    ASSERT_EQ(Record("--keys 0 --until 4100 --hashes two.txt").status, 0);
    const std::string one = testing::FileText(In("one.txt"));
    EXPECT_EQ(testing::Lines(one).size(), 4101u);
    EXPECT_EQ(one, testing::FileText(In("two.txt")));
}

// The 16-bit samples of a WAV file as this recorder writes it, and its rate.
struct WavSound {
    int rate = 0;
    int channels = 0;
    std::string samples;  // the data's bytes
};

WavSound ReadWav(const std::string& path) {
    const std::string file = testing::FileText(path);
    constexpr std::size_t kHeaderBytes = 44;
    if (file.size() < kHeaderBytes) throw std::runtime_error(path + " is no WAV file");
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(file[at]); };
    return {byte(24) | byte(25) << 8 | byte(26) << 16, byte(22), file.substr(kHeaderBytes)};
}

// A run from a late retrace writes what a whole run writes from there: the same frames, the
// same sound to the sample, and the trace from there on.
TEST_F(RecorderTest, FromBeginsTheOutputsWhereAWholeRunHasThem) {
    constexpr int kFrom = 5966;
    constexpr int kUntil = 6100;
    for (const std::string key : {"0", "1", "5"}) {
        const std::string keys = "--keys " + key + " --until " + std::to_string(kUntil);
        ASSERT_EQ(Record(keys + " --hashes whole.txt --wav whole.wav").status, 0) << key;
        const Outcome part =
            Record(keys + " --from " + std::to_string(kFrom) + " --hashes part.txt --wav part.wav --trace part.jsonl");
        ASSERT_EQ(part.status, 0) << key << part.err;
        EXPECT_EQ(part.out, "retraces: " + std::to_string(kUntil) + " exit: 0\n");

        const auto whole = testing::Lines(testing::FileText(In("whole.txt")));
        EXPECT_EQ(testing::Lines(testing::FileText(In("part.txt"))),
                  std::vector<std::string>(whole.begin() + kFrom, whole.end()))
            << key;

        const WavSound wholeSound = ReadWav(In("whole.wav"));
        const WavSound partSound = ReadWav(In("part.wav"));
        ASSERT_EQ(partSound.rate, wholeSound.rate) << key;
        const std::size_t firstByte =
            static_cast<std::size_t>(std::int64_t{kFrom} * wholeSound.rate / 70) * 2 * wholeSound.channels;
        EXPECT_TRUE(partSound.samples == wholeSound.samples.substr(firstByte)) << key;

        const std::vector<Event> trace = ReadTrace(In("part.jsonl"));
        ASSERT_FALSE(trace.empty());
        EXPECT_EQ(trace.front().retrace, kFrom) << key;
    }
}

TEST_F(RecorderTest, ScenesAreListedAndNamedForTheRunsKeys) {
    const Outcome list = Record("--keys 1 --scenes");
    ASSERT_EQ(list.status, 0) << list.err;
    EXPECT_NE(list.out.find("chomper       5966    7660  1:25.23  1:49.43  Chomping disc\n"), std::string::npos)
        << list.out;
    EXPECT_EQ(testing::Lines(list.out).size(), 13u) << list.out;

    // One scene alone, as a user would export it.
    ASSERT_EQ(Record("--keys 1 --from chomper --until chomper --hashes chomper.txt").status, 0);
    const auto hashes = testing::Lines(testing::FileText(In("chomper.txt")));
    ASSERT_EQ(hashes.size(), 7660u - 5966u + 1u);
    EXPECT_EQ(hashes.front().substr(0, 5), "5966 ");
    EXPECT_EQ(hashes.back().substr(0, 5), "7660 ");
}

TEST_F(RecorderTest, HowARunEnds) {
    struct Case {
        std::string arguments;
        int status;
        std::string summary;  // the closing line on standard output, if any
        std::string error;    // a piece of what standard error says
    };
    const Case cases[] = {
        {"--keys 0 --until 100", 0, "retraces: 100 exit: 0\n", ""},
        {"--keys x", 3, "retraces: 3795 exit: 3\n", "key"},
        {"", 3, "retraces: 3795 exit: 3\n", "key"},
        {"--bogus", 2, "", "try --help"},
        {"--until", 2, "", "try --help"},
        {"--until ten", 2, "", "try --help"},
        {"--keys ''", 2, "", "try --help"},
        {"--keys nosuchkey", 2, "", "try --help"},
        {"--keys 1@", 2, "", "try --help"},
        {"--dump 5", 2, "", "try --help"},
        // An empty name would be taken for the current folder.
        {"--data ''", 2, "", "--data: "},
        // The retraces of a wait for a key are frames like any other: the run goes on to --until.
        {"--keys x@5000 --until 4000", 0, "retraces: 4000 exit: 0\n", ""},
        {"--keys 0@9223372036854775807", 2, "", "6048000"},
        {"--until 6048001", 2, "", "6048000"},
        // A picture or dump asked for and never written fails the run, whatever the show did.
        {"--keys 0 --until 100 --shot 200:late.png", 1, "retraces: 100 exit: 1\n",
         "--shot 200:late.png was not written"},
        {"--keys 0 --until 100 --dump 101:late.zvd", 1, "retraces: 100 exit: 1\n",
         "--dump 101:late.zvd was not written"},
        {"--keys x --shot 4000:late.png", 1, "retraces: 3795 exit: 1\n", "was not written"},
        // --from and --until take a retrace, a time or a scene's name, found with the run's keys.
        {"--keys 1 --until 1:25.23", 0, "retraces: 5966 exit: 0\n", ""},
        {"--keys 1 --until Chomper", 0, "retraces: 7660 exit: 0\n", ""},
        {"--keys 1 --from chomper --until 6000", 0, "retraces: 6000 exit: 0\n", ""},
        {"--keys 1 --from nowhere", 2, "", "no scene called 'nowhere' with these keys; it plays warning, reveal"},
        {"--keys x --from chomper", 2, "", "it plays warning, setup; try --help"},
        {"--keys 1 --until 2:61", 2, "", "--until: '2:61' is not a time"},
        {"--keys 0 --from 100 --until 50", 2, "", "--from 100 is after --until 50"},
        {"--keys 0 --from 100 --until 200 --shot 50:early.png", 2, "", "--shot 50 is before --from 100"},
        {"--keys 0 --scenes --hashes scenes.txt", 2, "", "--scenes records nothing"},
        {"--keys x --from 5000 --hashes late.txt", 1, "retraces: 3795 exit: 1\n",
         "the show ended at retrace 3795, before --from 5000, so nothing was recorded"},
    };
    for (const Case& c : cases) {
        const Outcome run = Record(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.err;
        if (!c.summary.empty()) {
            EXPECT_EQ(run.out, c.summary) << c.arguments;
        }
        if (!c.error.empty()) {
            EXPECT_NE(run.err.find(c.error), std::string::npos) << c.arguments << "\n" << run.err;
        }
        if (c.status == 0) {
            EXPECT_EQ(run.err, "") << c.arguments;
        }
        // The recorder speaks under its own name, the show's lines included.
        for (const std::string& line : testing::Lines(run.err)) {
            EXPECT_TRUE(line.starts_with("zavro-record: ")) << c.arguments << "\n" << line;
        }
    }
}

// A run that ends inside the title screen's wait for a key still writes what falls in the wait,
// the same frames as a run that goes on past the key.
TEST_F(RecorderTest, ARunEndingInAWaitForAKeyWritesItsFrames) {
    const Outcome inWait = Record("--keys 0@3850 --until 3840 --dump 3830:wait.zvd --hashes wait.txt");
    EXPECT_EQ(inWait.status, 0) << inWait.err;
    EXPECT_EQ(inWait.out, "retraces: 3840 exit: 0\n");
    EXPECT_EQ(inWait.err, "");
    const Outcome pastKey = Record("--keys 0@3850 --until 3900 --dump 3830:past.zvd --hashes past.txt");
    ASSERT_EQ(pastKey.status, 0) << pastKey.err;
    EXPECT_EQ(testing::FileText(In("wait.zvd")), testing::FileText(In("past.zvd")));
    const std::vector<std::string> waitLines = testing::Lines(testing::FileText(In("wait.txt")));
    const std::vector<std::string> pastLines = testing::Lines(testing::FileText(In("past.txt")));
    ASSERT_EQ(waitLines.size(), 3841u);
    EXPECT_TRUE(std::equal(waitLines.begin(), waitLines.end(), pastLines.begin()));
}

// The bytes of every file of a folder, by name.
std::map<std::string, std::string> FolderContents(const std::string& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        contents[entry.path().filename().string()] =
            entry.is_regular_file() ? testing::FileText(entry.path().string()) : "";
    }
    return contents;
}

// A run that fails for the recorder's own reasons puts none of its outputs in place: the
// files that were there stay as they were, and no video is said to be saved.
TEST_F(RecorderTest, ARunThatRecordsNothingLeavesTheFilesThatWereThere) {
    const std::string outputs = " --wav keep.wav --hashes keep.txt --trace keep.jsonl --video keep.mp4";
    struct Case {
        std::string arguments;
        std::string error;  // a piece of what standard error says
    };
    const Case cases[] = {
        {"--keys 0 --from 19995", "the show ended at retrace 19990, before --from 19995, so nothing was recorded"},
        {"--keys 0 --until 100 --shot 200:late.png", "--shot 200:late.png was not written"},
        // A shot and a dump the run did reach stay out of place too.
        {"--keys 0 --until 100 --shot 50:keep.png --dump 60:keep.zvd --shot 200:late.png",
         "--shot 200:late.png was not written"},
    };
    for (const Case& c : cases) {
        for (const char* name : {"keep.wav", "keep.txt", "keep.jsonl", "keep.mp4", "keep.png", "keep.zvd"}) {
            std::ofstream(In(name)) << "old";
        }
        const Outcome run = Record(c.arguments + outputs);
        EXPECT_EQ(run.status, 1) << c.arguments;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << c.arguments << "\n" << run.err;
        EXPECT_EQ(run.err.find("keep.mp4 ("), std::string::npos) << c.arguments << "\n" << run.err;
        for (const char* name : {"keep.wav", "keep.txt", "keep.jsonl", "keep.mp4", "keep.png", "keep.zvd"}) {
            EXPECT_EQ(testing::FileText(In(name)), "old") << c.arguments << ": " << name;
        }
        for (const auto& [name, bytes] : FolderContents(folder.Path())) {
            EXPECT_EQ(name.find(".part-"), std::string::npos) << name;
        }
    }
}

// The WAV file of a range holds the sound of every retrace in it, up to the start of the one
// after its last, as its video does: the files of adjacent ranges joined are the unbroken
// run's sound, to the sample.
TEST_F(RecorderTest, TheWavFilesOfAdjacentRangesJoinIntoTheUnbrokenRun) {
    ASSERT_EQ(Record("--keys 1 --from 7000 --until 7139 --wav whole.wav").status, 0);
    ASSERT_EQ(Record("--keys 1 --from 7000 --until 7069 --wav first.wav").status, 0);
    ASSERT_EQ(Record("--keys 1 --from 7070 --until 7070 --wav second.wav").status, 0);
    ASSERT_EQ(Record("--keys 1 --from 7071 --until 7139 --wav third.wav").status, 0);
    const WavSound whole = ReadWav(In("whole.wav"));
    ASSERT_EQ(whole.rate, 44100);
    const std::size_t bytesPerFrame = 2u * static_cast<std::size_t>(whole.channels);
    EXPECT_EQ(ReadWav(In("first.wav")).samples.size(), 44100u * bytesPerFrame);
    EXPECT_EQ(ReadWav(In("second.wav")).samples.size(), 630u * bytesPerFrame);
    const std::string joined =
        ReadWav(In("first.wav")).samples + ReadWav(In("second.wav")).samples + ReadWav(In("third.wav")).samples;
    EXPECT_EQ(joined.size(), whole.samples.size());
    EXPECT_TRUE(joined == whole.samples);
    // Music plays there: the samples compared are not silence.
    EXPECT_NE(whole.samples.find_first_not_of('\0'), std::string::npos);
}

// An output over one of the show's data files would destroy what the run reads: it is
// refused before the run, as a wrong command line, and nothing in the folder changes.
TEST_F(RecorderTest, NoOutputMayBeADataFile) {
    std::filesystem::create_directory(In("elsewhere"));
    std::filesystem::create_symlink("ZAVRO.010", In("link"));
    std::filesystem::remove(In("ZAVRO.017"));  // a palette the show would create empty
    std::filesystem::create_symlink("zavro.017", In("dangling"));
    struct Case {
        std::string arguments;
        std::string file;  // the data file named in the message
    };
    const Case cases[] = {
        {"--shot 100:ZAVRO.005", "ZAVRO.005"},
        {"--trace ZAVRO.004", "ZAVRO.004"},
        {"--hashes zavro.001", "ZAVRO.001"},
        {"--wav ./elsewhere/../ZAVRO.003", "ZAVRO.003"},
        {"--dump 5:link", "ZAVRO.010"},
        {"--hashes ZAVRO.017", "ZAVRO.017"},
        {"--hashes ok.txt --dump 5:Zavro.017", "ZAVRO.017"},
        {"--hashes ZAVRO.005 --data elsewhere/..", "ZAVRO.005"},
        {"--trace dangling", "ZAVRO.017"},
    };
    const std::map<std::string, std::string> before = FolderContents(folder.Path());
    for (const Case& c : cases) {
        const Outcome run = Record("--keys 0 --until 10 " + c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments << "\n" << run.err;
        EXPECT_NE(run.err.find("data file " + c.file), std::string::npos) << c.arguments << "\n" << run.err;
        EXPECT_EQ(run.out, "") << c.arguments;
        std::map<std::string, std::string> after = FolderContents(folder.Path());
        after.erase("record.out");
        after.erase("record.err");
        EXPECT_TRUE(after == before) << c.arguments;
    }
    // The same names elsewhere than in the data folder are plain outputs.
    const Outcome run = Record("--keys 0 --until 10 --hashes elsewhere/ZAVRO.005 --shot 10:elsewhere/zavro.017");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(In("elsewhere/ZAVRO.005")));
    EXPECT_TRUE(std::filesystem::is_regular_file(In("elsewhere/zavro.017")));
}

// Two outputs in one file would leave only the one renamed into place last: the command line
// is refused, whatever spellings or links name the file, and nothing in the folder changes.
TEST_F(RecorderTest, NoTwoOutputsMayBeTheSameFile) {
    std::ofstream(In("existing.txt")) << "kept";
    std::filesystem::create_symlink("existing.txt", In("link.txt"));
    std::filesystem::create_directory_symlink(".", In("here"));
    std::filesystem::create_symlink("h2.txt", In("dangling.txt"));
    struct Case {
        std::string arguments;
        std::string error;  // the whole of standard error
    };
    const Case cases[] = {
        {"--video a.mkv --wav a.mkv", "--video: a.mkv is the same file as --wav a.mkv"},
        {"--hashes a.txt --trace a.txt", "--trace: a.txt is the same file as --hashes a.txt"},
        {"--shot 5:a.out --dump 5:a.out", "--dump: a.out is the same file as --shot a.out"},
        {"--video b.mp4 --shot 3900:b.mp4", "--shot: b.mp4 is the same file as --video b.mp4"},
        {"--wav ./a.wav --hashes a.wav", "--wav: ./a.wav is the same file as --hashes a.wav"},
        {"--shot 5:a.png --shot 6:a.png", "--shot: a.png is the same file as --shot a.png"},
        {"--hashes link.txt --trace existing.txt", "--trace: existing.txt is the same file as --hashes link.txt"},
        {"--wav here/a.wav --dump 5:a.wav", "--dump: a.wav is the same file as --wav here/a.wav"},
        {"--hashes h2.txt --trace dangling.txt", "--trace: dangling.txt is the same file as --hashes h2.txt"},
        {"--hashes here/h2.txt --trace dangling.txt", "--trace: dangling.txt is the same file as --hashes here/h2.txt"},
    };
    const std::map<std::string, std::string> before = FolderContents(folder.Path());
    for (const Case& c : cases) {
        const Outcome run = Record("--keys 0 --until 10 " + c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_EQ(run.err, "zavro-record: " + c.error + "; each output needs a file of its own; try --help\n")
            << c.arguments;
        EXPECT_EQ(run.out, "") << c.arguments;
        std::map<std::string, std::string> after = FolderContents(folder.Path());
        after.erase("record.out");
        after.erase("record.err");
        EXPECT_TRUE(after == before) << c.arguments;
    }
    // A device is written in place, so outputs may share one; an output renamed over one hard
    // link of a file leaves its other names alone.
    std::filesystem::create_hard_link(In("existing.txt"), In("hard-link.txt"));
    for (const std::string arguments :
         {"--hashes /dev/null --trace /dev/null", "--hashes hard-link.txt --trace existing.txt"}) {
        const Outcome run = Record("--keys 0 --until 10 " + arguments);
        EXPECT_EQ(run.status, 0) << arguments << "\n" << run.err;
    }
}

// Every output is written under a temporary name and put in place when complete: a run that
// fails part way leaves no output that looks whole, and what was there before stays.
TEST_F(RecorderTest, AFailedRunLeavesNoOutputThatLooksComplete) {
    std::ofstream(In("hashes.txt")) << "kept";
    // A device that refuses every byte passes the checks at the start; its dump fails at its
    // retrace.
    const Outcome run = Record(
        "--keys 0 --until 200 --hashes hashes.txt --trace trace.jsonl --wav sound.wav --dump 20:first.zvd "
        "--dump 50:/dev/full");
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("cannot write /dev/full"), std::string::npos) << run.err;
    EXPECT_EQ(testing::FileText(In("hashes.txt")), "kept");
    EXPECT_FALSE(std::filesystem::exists(In("trace.jsonl")));
    EXPECT_FALSE(std::filesystem::exists(In("sound.wav")));
    // Nor a dump the run reached before the failure: the run put nothing in place.
    EXPECT_FALSE(std::filesystem::exists(In("first.zvd")));
    for (const auto& [name, bytes] : FolderContents(folder.Path())) {
        EXPECT_EQ(name.find(".part-"), std::string::npos) << name;
    }

    // The same run that succeeds puts every output in place and leaves nothing else.
    const Outcome whole =
        Record("--keys 0 --until 200 --hashes hashes.txt --trace trace.jsonl --wav sound.wav --dump 20:first.zvd");
    EXPECT_EQ(whole.status, 0) << whole.err;
    EXPECT_EQ(std::filesystem::file_size(In("first.zvd")), 4u + 4u + 65536u + 768u + 4000u);
    EXPECT_EQ(testing::Lines(testing::FileText(In("hashes.txt"))).size(), 201u);
    EXPECT_EQ(std::filesystem::file_size(In("sound.wav")), 44u + 201u * 630u * 4u);
    for (const auto& [name, bytes] : FolderContents(folder.Path())) {
        EXPECT_EQ(name.find(".part-"), std::string::npos) << name;
    }
}

// A shot or dump that cannot be written is reported before the run, as a --wav that cannot
// be, rather than when its retrace comes, which may be most of an export later: nothing is
// written, not even a dump due earlier.
TEST_F(RecorderTest, ShotAndDumpDestinationsAreCheckedAtTheStart) {
    std::filesystem::create_directory(In("a-folder"));
    struct Case {
        std::string arguments;
        std::string error;  // the whole of standard error
    };
    std::vector<Case> cases = {
        {"--wav no-such-folder/sound.wav", "cannot write no-such-folder/sound.wav: No such file or directory"},
        {"--shot 20:no-such-folder/late.png", "cannot write no-such-folder/late.png: No such file or directory"},
        {"--dump 20:no-such-folder/late.zvd", "cannot write no-such-folder/late.zvd: No such file or directory"},
        {"--shot 20:a-folder", "cannot write a-folder: it is a folder"},
        {"--dump 20:a-folder/", "cannot write a-folder/: it is a folder"},
    };
    // Permissions do not hold back the superuser.
    if (::geteuid() != 0) {
        std::filesystem::create_directory(In("read-only"));
        std::filesystem::permissions(In("read-only"),
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        cases.push_back({"--shot 20:read-only/late.png", "cannot write read-only/late.png: Permission denied"});
        cases.push_back({"--dump 20:read-only/late.zvd", "cannot write read-only/late.zvd: Permission denied"});
    }
    const std::map<std::string, std::string> before = FolderContents(folder.Path());
    for (const Case& c : cases) {
        const Outcome run = Record("--keys 0 --until 10 --hashes hashes.txt --dump 2:early.zvd " + c.arguments);
        EXPECT_EQ(run.status, 1) << c.arguments;
        EXPECT_EQ(run.err, "zavro-record: " + c.error + "\n") << c.arguments;
        EXPECT_EQ(run.out, "") << c.arguments;
        std::map<std::string, std::string> after = FolderContents(folder.Path());
        after.erase("record.out");
        after.erase("record.err");
        EXPECT_TRUE(after == before) << c.arguments;
    }
}

// Clips are outputs as any other: checked before the run begins, so that a run refused
// leaves the folder as it was, and put in place with the others at its end.
TEST_F(RecorderTest, ClipsAreRefusedBeforeAnyWorkAndWrittenWithTheOtherOutputs) {
    struct Case {
        std::string arguments;
        int status;
        std::string error;  // a piece of standard error
    };
    const Case cases[] = {
        {"--from 100 --until 50 --gif a.gif", 2, "--from 100 is after --until 50"},
        {"--from nowhere --webp a.webp", 2, "nowhere"},
        {"--gif no-such-folder/a.gif", 1, "cannot write no-such-folder/a.gif: No such file or directory"},
        {"--webp no-such-folder/a.webp", 1, "cannot write no-such-folder/a.webp: No such file or directory"},
        {"--apng no-such-folder/a.apng", 1, "cannot write no-such-folder/a.apng: No such file or directory"},
        {"--gif ZAVRO.005", 2, "--gif: ZAVRO.005 is the show's data file ZAVRO.005"},
        {"--gif a.gif --apng a.gif", 2, "--apng: a.gif is the same file as --gif a.gif"},
        {"--webp a.png --shot 3800:a.png", 2, "--shot: a.png is the same file as --webp a.png"},
    };
    const std::map<std::string, std::string> before = FolderContents(folder.Path());
    for (const Case& c : cases) {
        const Outcome run = Record("--keys 1 --until 3810 --hashes hashes.txt " + c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.err;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << c.arguments << "\n" << run.err;
        EXPECT_EQ(run.out, "") << c.arguments;
        std::map<std::string, std::string> after = FolderContents(folder.Path());
        after.erase("record.out");
        after.erase("record.err");
        EXPECT_TRUE(after == before) << c.arguments;
    }

    // A run that ends before its range leaves the clips that were there as they were.
    for (const char* name : {"a.gif", "a.webp", "a.apng", "a.png"}) std::ofstream(In(name)) << "old";
    const Outcome missed =
        Record("--keys 0 --from 19995 --gif a.gif --webp a.webp --apng a.apng --palette-timeline a.png");
    EXPECT_EQ(missed.status, 1) << missed.err;
    for (const char* name : {"a.gif", "a.webp", "a.apng", "a.png"}) EXPECT_EQ(testing::FileText(In(name)), "old") << name;
    for (const auto& [name, bytes] : FolderContents(folder.Path())) {
        EXPECT_EQ(name.find(".part-"), std::string::npos) << name;
    }

    const Outcome run =
        Record("--keys 1 --from 3800 --until 3813 --gif a.gif --webp a.webp --apng a.apng --hashes hashes.txt");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err,
              "zavro-record: a.gif: 10 frames, at most 50 a second; 4 retraces left out showed a picture of their "
              "own\nzavro-record: a.webp: 14 frames\nzavro-record: a.apng: 14 frames\n");
    EXPECT_EQ(testing::FileText(In("a.gif")).substr(0, 6), "GIF89a");
    EXPECT_EQ(testing::FileText(In("a.webp")).substr(8, 4), "WEBP");
    EXPECT_EQ(testing::FileText(In("a.apng")).substr(1, 3), "PNG");
    for (const auto& [name, bytes] : FolderContents(folder.Path())) {
        EXPECT_EQ(name.find(".part-"), std::string::npos) << name;
    }
}

// The timeline's columns are the DACs of the recorder's own dumps, and its header marks where
// the reveal begins, 5 retraces in, but not the warning screen already showing at its start.
TEST_F(RecorderTest, ThePaletteTimelineIsTheDacOfEveryRetrace) {
    const Outcome run = Record(
        "--keys 1 --from 3790 --until 3830 --palette-timeline timeline.png --timeline-scale 2 --dump 3790:a.zvd "
        "--dump 3800:b.zvd --dump 3830:c.zvd");
    ASSERT_EQ(run.status, 0) << run.err;
    const RgbImage timeline = testing::DecodePicture(In("timeline.png"), 0);
    constexpr int kHeader = 12;
    ASSERT_EQ(timeline.width, 41 * 2);
    ASSERT_EQ(timeline.height, kHeader + 256 * 2);
    for (const auto& [column, dump] : {std::pair{0, "a.zvd"}, std::pair{10, "b.zvd"}, std::pair{40, "c.zvd"}}) {
        const std::string bytes = testing::FileText(In(dump));
        const std::size_t dac = 4 + 4 + 65536;
        for (int entry = 0; entry < 256; ++entry) {
            std::array<int, 3> expected{};
            for (std::size_t channel = 0; channel < 3; ++channel) {
                const auto value =
                    static_cast<std::uint8_t>(bytes[dac + static_cast<std::size_t>(entry) * 3 + channel]);
                expected[channel] = (value << 2) | (value >> 4);
            }
            EXPECT_EQ(testing::PixelAt(timeline, column * 2 + 1, kHeader + entry * 2 + 1), expected)
                << "retrace " << 3790 + column << " entry " << entry;
        }
    }
    const std::array<int, 3> mark{0xFF, 0xD0, 0x00};
    for (int x = 0; x < timeline.width; ++x) {
        EXPECT_EQ(testing::PixelAt(timeline, x, 0) == mark, x == 5 * 2) << x;
    }
    for (const auto& [arguments, error] :
         {std::pair{"--timeline-scale 2 --hashes h.txt", "--timeline-scale needs --palette-timeline"},
          std::pair{"--palette-timeline t.png --timeline-scale 0",
                    "--timeline-scale takes a whole number from 1 to 64, not '0'"},
          std::pair{"--palette-timeline t.png --timeline-scale 65",
                    "--timeline-scale takes a whole number from 1 to 64, not '65'"}}) {
        const Outcome refused = Record(std::string("--keys 1 --until 10 ") + arguments);
        EXPECT_EQ(refused.status, 2) << arguments;
        EXPECT_NE(refused.err.find(error), std::string::npos) << arguments << "\n" << refused.err;
        EXPECT_FALSE(std::filesystem::exists(In("t.png"))) << arguments;
    }
}

TEST_F(RecorderTest, AMissingTitlePictureEndsTheRunWithItsErrorCode) {
    std::filesystem::remove(folder.Path() + "/ZAVRO.001");
    std::filesystem::remove(folder.Path() + "/ZAVRO.002");
    // The report discards keys pressed before it and waits for a new one.
    const Outcome run = Record("--keys 0,x@4000");
    EXPECT_EQ(run.status, 53);
    EXPECT_TRUE(
        std::regex_search(run.err, std::regex("File not found in module ZAVRO    at address [0-9A-F]{4}:[0-9A-F]{4}")))
        << run.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path() + "/ZAVRO.002"));  // left behind, empty
    EXPECT_EQ(std::filesystem::file_size(folder.Path() + "/ZAVRO.002"), 0u);
}

// The music file missing is said as the driver pack's is, after the show's own line, and
// nothing takes its place: the folder is as it was.
TEST_F(RecorderTest, AMissingMusicFileIsSaidMissingAndNothingIsCreated) {
    std::filesystem::remove(In("ZAVRO.004"));
    const std::map<std::string, std::string> before = FolderContents(folder.Path());
    const Outcome run = Record("--keys 1 --until 4000");
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(testing::Lines(run.err), (std::vector<std::string>{"zavro-record: Could not autodetect module type",
                                                                 "zavro-record: ZAVRO.004, the music, is missing"}));
    std::map<std::string, std::string> after = FolderContents(folder.Path());
    after.erase("record.out");
    after.erase("record.err");
    EXPECT_TRUE(after == before);
    EXPECT_FALSE(std::filesystem::exists(In("ZAVRO.004")));
}

// A FIFO with no writer, in place of a data file, would block a plain open for ever. It is
// refused at once: the show's usual report for a file it cannot read, then its end.
TEST_F(RecorderTest, AFifoInPlaceOfADataFileIsReportedAtOnce) {
    struct Case {
        const char* file;
        std::int64_t sceneStart;  // the retrace at which the show opens it
        int status;
        const char* report;
    };
    const Case cases[] = {
        {"ZAVRO.001", 3795, 75, "Path/File access error"},      {"ZAVRO.002", 3795, 75, "Path/File access error"},
        {"ZAVRO.003", 3795, 1, "Unknown error on MSE startup"}, {"ZAVRO.004", 3795, 75, "Path/File access error"},
        {"ZAVRO.005", 3795, 75, "Path/File access error"},      {"ZAVRO.006", 4570, 75, "Path/File access error"},
        {"ZAVRO.007", 4570, 75, "Path/File access error"},      {"ZAVRO.008", 5966, 75, "Path/File access error"},
        {"ZAVRO.009", 5966, 75, "Path/File access error"},      {"ZAVRO.010", 7661, 75, "Path/File access error"},
        {"ZAVRO.011", 8890, 75, "Path/File access error"},      {"ZAVRO.012", 11276, 75, "Path/File access error"},
        {"ZAVRO.013", 12970, 75, "Path/File access error"},     {"ZAVRO.014", 13965, 75, "Path/File access error"},
        {"ZAVRO.015", 14960, 75, "Path/File access error"},     {"ZAVRO.016", 17212, 75, "Path/File access error"},
        {"ZAVRO.017", 17212, 75, "Path/File access error"},     {"ZAVRO.018", 18502, 75, "Path/File access error"},
    };
    for (const Case& c : cases) {
        const std::string path = In(c.file);
        std::filesystem::rename(path, path + ".kept");
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << c.file;
        // Sound on, so the driver pack and the module are read too; a key answers the report.
        const Outcome run = Record("--keys 1,x@" + std::to_string(c.sceneStart + 100) + " --until " +
                                   std::to_string(c.sceneStart + 300));
        EXPECT_EQ(run.status, c.status) << c.file << "\n" << run.err;
        EXPECT_NE(run.err.find(c.report), std::string::npos) << c.file << "\n" << run.err;
        std::filesystem::remove(path);
        std::filesystem::rename(path + ".kept", path);
    }
}

// A run ends where its command line says; a retrace past a day of show time is refused
// before the run, so no run is ever played towards for ever.
TEST(RecordOptionsRetraces, NoneIsPastADayOfShowTime) {
    EXPECT_EQ(kLatestRetrace, 70 * 86400);
    const std::vector<std::vector<std::string>> commandLines = {
        {"--keys", "x@N"}, {"--keys", "0,x@N"}, {"--until", "N"}, {"--shot", "N:a.png"}, {"--dump", "N:a.zvd"}};
    for (const std::vector<std::string>& line : commandLines) {
        const auto with = [&](std::int64_t retrace) {
            std::vector<std::string> arguments = line;
            const auto at = arguments[1].find('N');
            arguments[1].replace(at, 1, std::to_string(retrace));
            return arguments;
        };
        EXPECT_NO_THROW(ParseRecordOptions(with(kLatestRetrace))) << line[0] << ' ' << line[1];
        try {
            ParseRecordOptions(with(kLatestRetrace + 1));
            ADD_FAILURE() << line[0] << ' ' << line[1] << " past the limit was taken";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find("6048000"), std::string::npos) << error.what();
        }
    }
}

// --size reads WIDTHxHEIGHT as zavro's --window does, with either x, within the recorder's
// own bounds.
TEST(RecordOptionsSize, WidthAndHeightWithEitherX) {
    struct Case {
        std::string text;
        std::optional<std::pair<int, int>> size;  // nothing when refused
    };
    const Case cases[] = {
        {"640x480", std::pair{640, 480}},
        {"640X480", std::pair{640, 480}},
        {"1x8192", std::pair{1, 8192}},
        {"0x480", std::nullopt},
        {"640x8193", std::nullopt},
        {"-640x480", std::nullopt},
        {"640", std::nullopt},
        {"640x", std::nullopt},
        {"x480", std::nullopt},
        {"640*480", std::nullopt},
        {"640xX480", std::nullopt},
        {" 640x480", std::nullopt},
    };
    for (const Case& c : cases) {
        if (c.size) {
            std::optional<std::pair<int, int>> size;
            EXPECT_NO_THROW(size = ParseRecordOptions({"--size", c.text}).size) << c.text;
            EXPECT_EQ(size, c.size) << c.text;
        } else {
            EXPECT_THROW(ParseRecordOptions({"--size", c.text}), std::invalid_argument) << c.text;
        }
    }
}

// Ctrl+C, SIGTERM and SIGHUP end a long run at once with status 130, and no output that
// looks finished is left: not even the temporaries the unfinished ones were written in.
TEST_F(RecorderTest, ASignalEndsTheRunAndLeavesNoOutput) {
    using namespace std::chrono_literals;
    for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The signals as a terminal gives them, whatever the test runner does with them.
            for (const int caught : {SIGINT, SIGTERM, SIGHUP}) ::signal(caught, SIG_DFL);
            if (::chdir(folder.Path().c_str()) != 0) std::_Exit(120);
            const std::string program = testing::BinDirectory() + "/zavro-record";
            ::execl(program.c_str(), program.c_str(), "--data", ".", "--keys", "x@1000000", "--until", "1000000",
                    "--wav", "out.wav", "--hashes", "hashes.txt", static_cast<char*>(nullptr));
            std::_Exit(121);
        }
        // Once its outputs are begun, the run is under way.
        const auto started = std::chrono::steady_clock::now();
        while (!std::filesystem::exists(In("out.wav")) && std::chrono::steady_clock::now() - started < 60s) {
            bool begun = false;
            for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
                begun |= entry.path().filename().string().rfind("out.wav.part", 0) == 0;
            }
            if (begun) break;
            std::this_thread::sleep_for(10ms);
        }
        ::kill(child, number);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "signal " << number << " ended it unhandled";
        EXPECT_EQ(WEXITSTATUS(status), 130) << number;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.rfind("ZAVRO.", 0), 0u) << name << " left behind after signal " << number;
        }
    }
}

TEST(RecordKeyList, NamesAndRetraces) {
    struct Case {
        std::string list;
        std::vector<ScriptedKey> keys;
    };
    const Case cases[] = {
        {"0", {{"0", std::nullopt}}},
        {"esc", {{"\x1b", std::nullopt}}},
        {"f1@300", {{std::string("\0;", 2), 300}}},
        {"@", {{"@", std::nullopt}}},
        {"@@5", {{"@", 5}}},
        {"comma", {{",", std::nullopt}}},
        {"up,enter@7,x", {{std::string("\0H", 2), std::nullopt}, {"\r", 7}, {"x", std::nullopt}}},
    };
    for (const Case& c : cases) {
        const std::vector<ScriptedKey> keys = ParseKeyList(c.list);
        ASSERT_EQ(keys.size(), c.keys.size()) << c.list;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            EXPECT_EQ(keys[i].key, c.keys[i].key) << c.list;
            EXPECT_EQ(keys[i].atRetrace, c.keys[i].atRetrace) << c.list;
        }
    }
    for (const std::string bad : {"", "a,,b", "f13", "x@-1", "x@ten", "x@", "nosuchkey"}) {
        EXPECT_THROW(ParseKeyList(bad), std::invalid_argument) << bad;
    }
}

}  // namespace
}  // namespace zavro
