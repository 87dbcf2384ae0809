// A count from 1 to 500 over the picture, one number every two retraces; from 201 on the
// time of day stands beneath it.

#include <array>
#include <cstdint>
#include <string>

#include "scenes/Highlights.h"
#include "scenes/Scenes.h"
#include "video/Display.h"
#include "video/Files.h"
#include "video/Machine.h"
#include "video/Palette.h"
#include "video/Text.h"

namespace zavro {
namespace {

constexpr Highlight kTimeHighlight = {128, 63, 63, 63, 100};

constexpr int kTextColor = 219;
constexpr int kCountRow = 19;
constexpr int kTimeRow = 20;
constexpr int kCentreColumn = 20;
constexpr int kLastQuietCount = 200;
constexpr int kLastCount = 500;

constexpr std::int32_t kSecondsPerDay = 24 * 60 * 60;

// The count's digits alone, centred on the 40-column row.
void LocateCount(const std::string& number) {
    LocateCursor(kCountRow, kCentreColumn - static_cast<int>(number.size()) / 2);
}

std::string TwoDigits(std::int32_t value) {
    return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

}  // namespace

std::string TimeOfDayText() {
    const std::int32_t hundredths = ActiveHost().HundredthsSinceMidnight();
    // Half a second or more counts as the next second, and the carry runs on into the
    // minutes and hours. The last half second of the day rounds to midnight: 00:00:00.
    const std::int32_t seconds = ((hundredths + 50) / 100) % kSecondsPerDay;
    return TwoDigits(seconds / 3600) + ':' + TwoDigits(seconds / 60 % 60) + ':' + TwoDigits(seconds % 60);
}

void CounterScene() {
    BlackOutDac();
    LoadScreenImage("ZAVRO.012");
    BringUpAll(kStageLights);
    SetTextColor(kTextColor);

    for (int count = 1; count <= kLastQuietCount; ++count) {
        const std::string number = std::to_string(count);
        LocateCount(number);
        WaitRetraces(1);
        PrintLine(number);
    }

    BringUp(kTimeHighlight);

    for (int count = kLastQuietCount + 1; count <= kLastCount; ++count) {
        WaitRetraces(1);
        const std::string number = std::to_string(count);
        LocateCount(number);
        PrintLine(number);
        const std::string time = TimeOfDayText();
        LocateCursor(kTimeRow, kCentreColumn - static_cast<int>(time.size()) / 2);
        PrintLine(time);
    }

    FadePalette(FadeOutToBlack);
    ClearScreen();
}

}  // namespace zavro
