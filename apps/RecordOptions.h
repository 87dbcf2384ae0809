#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/director/ShowMoment.h"
#include "host/headless/HeadlessHost.h"

namespace CLI {
class App;
}

namespace zavro {

struct VideoSettings;

struct RecordOptions {
    std::vector<ScriptedKey> keys;
    // The first and last retrace the outputs hold; a scene named for either is found by a
    // first run with the same keys (ResolveSceneMoments), its first retrace for --from and its
    // last for --until.
    std::optional<std::int64_t> from;
    std::optional<std::int64_t> until;
    std::optional<std::string> fromScene;
    std::optional<std::string> untilScene;
    // Print the scenes instead of recording.
    bool listScenes = false;
    std::multimap<std::int64_t, std::string> shots;  // retrace -> PNG path
    std::multimap<std::int64_t, std::string> dumps;  // retrace -> dump path
    std::string hashesPath;
    std::string tracePath;
    std::string wavPath;
    std::string videoPath;
    // Animated clips, every colour exact.
    std::string gifPath;
    std::string webpPath;
    std::string apngPath;
    // The palette's timeline as a PNG picture, each cell `timelineScale` pixels square.
    std::string paletteTimelinePath;
    int timelineScale = 1;
    // The size of the video, of the shots and of the clips, each scaled its own way; shots
    // without one stay at the frame's own, clips take their screen's (see ClipSizeFor).
    std::optional<std::pair<int, int>> size;
    bool lossless = false;
    bool compatible = false;
    std::optional<std::string> dataFolder;
};

// The most 16 x 16 blocks a compatible video's frame may have: H.264 level 5.1 decodes
// 983,040 blocks a second, 14,043 a frame at 70 frames a second.
inline constexpr int kMostCompatibleMacroblocks = 983040 / 70;

// The video's size when none is asked for: 5 x 6 pixels for each of the graphics screen's.
inline constexpr std::pair<int, int> kDefaultVideoSize{1600, 1200};
// The compatible video's: 4 x 4 pixels for each of the graphics screen's. In 4:2:0 one colour
// sample covers 2 x 2 pixels, which stays inside one screen pixel's block only when the blocks
// are even both ways; no sharp 4:3 size below 3200x2400 has them. Measured on a decoded frame
// of a one-pixel red column: at 1280x800 its 4 pixels are (253,0,0) and both neighbours black;
// at 1600x1200, 5 pixels wide, its first pixel is (154,25,25) and the black one beside it
// (98,0,0). The file says its pixels are 5:6, so players show it at 4:3.
inline constexpr std::pair<int, int> kCompatibleVideoSize{1280, 800};

// The video the options ask for.
VideoSettings VideoSettingsOf(const RecordOptions& options);

// Adds the recorder's options to `app`, bound to `options`, with its help text.
void AddRecordOptions(CLI::App& app, RecordOptions& options);

// Parses a command line (without the program's name); throws std::invalid_argument with a
// message for the user for a wrong one.
RecordOptions ParseRecordOptions(const std::vector<std::string>& arguments);

// The largest cell of the palette's timeline, in pixels a side.
inline constexpr int kMostTimelineScale = 64;

// The cell size of --timeline-scale: a whole number from 1 to kMostTimelineScale; throws
// std::invalid_argument for anything else.
int ParseTimelineScale(const std::string& text);

// "WxH", such as "1920x1440" or "1920X1440", each side 1 to 8192; throws
// std::invalid_argument for anything else.
std::pair<int, int> ParseSize(const std::string& text);

// What ReadKey returns for a key named on the command line: one character, or a name such
// as "esc", "enter", "up" or "f1"; throws std::invalid_argument for an unknown name.
std::string KeyFromName(const std::string& name);

// "0", "x@12", "f1@300": a key and, optionally, the retrace at which it is pressed.
std::vector<ScriptedKey> ParseKeyList(const std::string& list);

}  // namespace zavro
